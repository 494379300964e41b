/*
 * Compresses an in-memory photo to a JPEG file through libjpeg, one row per call, returning false
 * when the file cannot be opened or closed cleanly.
 */
#include "support/jpeg_file.h"

#include <jpeglib.h>

#include <cstdio>

bool write_jpeg(const std::string& path, const JpegPhoto& photo) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(photo.width);
    info.image_height = static_cast<JDIMENSION>(photo.height);
    info.input_components = photo.grey ? 1 : 3;
    info.in_color_space = photo.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // come after, or this call would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (photo.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t row_bytes = static_cast<size_t>(photo.width) * (photo.grey ? 1 : 3);
    // The library advances next_scanline with each row written, so the loop needs no counter of
    // its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(photo.pixels.data() + info.next_scanline * row_bytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
