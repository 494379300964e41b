// Reads the X window dump that `xwd` writes (ZPixmap, 24 or 32 bits a pixel, true colour).
#pragma once

#include <string>

#include "support/picture.h"

// False with a reason in *error for a file it cannot read.
bool read_xwd(const std::string& path, Picture* out, std::string* error);
