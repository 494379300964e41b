// The script's `shot`: the visible page as a PNG at its native resolution, each colour index in
// the adapter's RGB colour (a picture of indices with the sixteen-entry palette), no pointer.
#pragma once

#include <string>

#include "platform/formats/png_file.h"
#include "platform/graphics/video.h"

// False with a reason in *error when the frame is empty (text mode) or the file cannot be written.
// `how` says whether a file that is there already is replaced.
bool write_shot(const std::string& path, const VideoFrame& frame, std::string* error,
                PngWrite how = PngWrite::replace);
