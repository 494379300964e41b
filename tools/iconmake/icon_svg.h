// The icon's shapes as an SVG document of icon_side x icon_side units.
#pragma once

#include <string>

std::string icon_svg();
