// Writes a canvas as a 640 x 350 RGB PNG; the status-line rows below the picture are black.
#pragma once

#include <string>

#include "canvas.h"

// Returns false (with errno-style detail left to libpng's message) when the file cannot be written.
bool write_png(const Canvas& canvas, const std::string& path);
