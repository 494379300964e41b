// A PNG file written without a compression library: the image data goes into stored (uncompressed)
// deflate blocks, with the chunk CRCs and the zlib Adler checksum every reader checks. Used where
// libpng is not at hand (the web build); the files are larger, never different to look at.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/formats/png_rows.h"

// The whole file, signature to IEND, of rows checked by png_rows_rgb or png_rows_indexed.
std::vector<uint8_t> png_stored_file(const PngRows& rows);
