// Reading the PNG that grfmake converts.
#pragma once

#include <string>

#include "tools/grfmake/line_art.h"

// Any PNG colour type and depth, as 8-bit RGB; alpha is dropped. False with `error` set when the file
// does not read or is not 640 x 350.
bool read_line_art(const std::string& path, LineArt* art, std::string* error);
