// Reading the photograph pcxmake converts: PNG through the PNG module, JPEG through libjpeg-turbo.
#pragma once

#include <string>

#include "tools/pcxmake/picture_fit.h"

// The longest side of a photograph the readers take (the PNG reader's limit as well).
constexpr int photo_longest_side = 16384;

// The file as 8-bit RGB, told apart by its first bytes. False with `error` set when it does not read.
bool read_photo(const std::string& path, RgbPicture* photo, std::string* error);
