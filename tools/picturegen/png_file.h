// Writes a canvas as a 640 x 350 RGB PNG; the status-line rows below the picture are black.
#pragma once

#include <string>

#include "canvas.h"

// False with a reason in *error when the file cannot be written.
bool write_png(const Canvas& canvas, const std::string& path, std::string* error);
