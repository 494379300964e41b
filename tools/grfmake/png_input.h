// Reading the PNG that grfmake converts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/grfmake/line_art.h"

// Any PNG colour type and depth, as 8-bit RGB rows; alpha is dropped. False with `error` set when the
// file does not read.
bool read_png_rgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb,
                  std::string* error);

// Any PNG colour type and depth, as 8-bit RGB; alpha is dropped. False with `error` set when the file
// does not read or is not 640 x 350.
bool read_line_art(const std::string& path, LineArt* art, std::string* error);
