// Writes a video frame as a PNG picture: its native resolution, each colour index in the
// adapter's RGB colour (an indexed picture with the sixteen-entry palette).
#pragma once

#include <string>

#include "platform/graphics/video.h"

// False with a reason in *error when the frame is empty (text mode) or the file cannot be written.
bool png_write_frame(const std::string& path, const VideoFrame& frame, std::string* error);
