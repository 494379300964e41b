// A photograph made into the player's own PCX picture, for the EGA 640 x 350 display as the bundled
// photographs are: filled as they are, what overhangs cut off. The same for tessaro --import and
// the page, whichever reader decoded the photograph.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pcxmake/picture_fit.h"

std::vector<uint8_t> photo_picture(const RgbPicture& photo);
