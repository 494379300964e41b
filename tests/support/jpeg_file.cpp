/*
 * Compresses raw pixels to a JPEG file through libjpeg, row by row. A photo that asks for a number
 * of scans gets a scan script made here, which takes the place of the library's usual progression.
 */
#include "support/jpeg_file.h"

#include <jpeglib.h>

#include <cstdio>
#include <vector>

namespace {

// Successive approximation at its finest: the DC coefficients' bits one scan each, then each AC
// coefficient's likewise, until there are `least` scans.
std::vector<jpeg_scan_info> bit_by_bit_scans(int least) {
    constexpr int finest = 10;  // the lowest bit position a scan of 8-bit samples may start at
    std::vector<jpeg_scan_info> scans;
    // A coefficient takes 11 scans, for bits 10 down to 0, and is always finished once begun.
    // Asking for 100 scans gives 110, asking for 0 gives none, and 704 is the most.
    for (int coefficient = 0; coefficient < 64 && static_cast<int>(scans.size()) < least; ++coefficient) {
        for (int bit = finest; bit >= 0; --bit) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.Ss = scan.Se = coefficient;
            // The first scan of a coefficient has no predecessor (0); a later one names the bit
            // position just before its own.
            scan.Ah = bit == finest ? 0 : bit + 1;
            scan.Al = bit;
            scans.push_back(scan);
        }
    }
    return scans;
}

}  // namespace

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
    // Grey wins when both flags are set.
    const int channels = photo.grey ? 1 : photo.cmyk ? 4 : 3;
    info.input_components = channels;
    info.in_color_space = photo.grey ? JCS_GRAYSCALE : photo.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (photo.progressive) jpeg_simple_progression(&info);
    // libjpeg keeps only a pointer to the script, so the vector must live until compression has
    // finished.
    const std::vector<jpeg_scan_info> scans = bit_by_bit_scans(photo.scans);
    if (photo.scans > 0) {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    const size_t row_bytes = static_cast<size_t>(photo.width) * channels;
    // jpeg_write_scanlines advances `next_scanline`, which both ends the loop and picks the row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(photo.pixels.data() + info.next_scanline * row_bytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The last buffered bytes may be written only here, so a full disk can show up as a failed
    // close.
    return std::fclose(file) == 0;
}
