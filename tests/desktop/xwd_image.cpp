/*
 * Turns an XWD screen dump into a Picture of 0xRRGGBB pixels. read_xwd loads the whole file,
 * checks the header fields against its size, then assembles each pixel from its bytes and has
 * channel extract one colour per mask. *out is written only once the checks have passed.
 */
#include "xwd_image.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The caller ensures that at + 3 lies inside b; the 100-byte minimum in read_xwd covers its header
// reads, which end at byte 79.
uint32_t big_u32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The value of a pixel's field under `mask`, scaled to 8 bits.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    // Without a set bit the loop below would never stop properly.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // Mask 0xf800 gives shift 11 and max 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    const uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace

bool read_xwd(const std::string& path, Picture* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) {
        *error = "too short for a header";
        return false;
    }
    const uint32_t header_size = big_u32(b, 0);
    const uint32_t version = big_u32(b, 4);
    const uint32_t format = big_u32(b, 8);
    const uint32_t width = big_u32(b, 16);
    const uint32_t height = big_u32(b, 20);
    const uint32_t byte_order = big_u32(b, 28);
    const uint32_t bits_per_pixel = big_u32(b, 44);
    const uint32_t bytes_per_line = big_u32(b, 48);
    const uint32_t red_mask = big_u32(b, 56), green_mask = big_u32(b, 60), blue_mask = big_u32(b, 64);
    const uint32_t colour_count = big_u32(b, 76);
    if (version != 7 || format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) {
        *error = "not a true-colour ZPixmap dump";
        return false;
    }
    // Pixels follow the header and a table of 12-byte colour entries: 100 + 256 * 12 = 3172.
    const uint64_t data = uint64_t{header_size} + uint64_t{colour_count} * 12;
    const uint32_t pixel_bytes = bits_per_pixel / 8;
    // The 16384 limits are tested first, which keeps width * pixel_bytes within 32 bits.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        bytes_per_line < width * pixel_bytes || data + uint64_t{bytes_per_line} * height > b.size()) {
        *error = "sizes do not fit the file";
        return false;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = data + static_cast<size_t>(y) * bytes_per_line + x * pixel_bytes;
            uint32_t pixel = 0;
            for (uint32_t i = 0; i < pixel_bytes; ++i) {
                const uint32_t byte = b[at + i];
                // Bytes 10 20 30 (hex) make 0x302010 when byte_order is 0, otherwise 0x102030.
                pixel |= byte_order == 0 ? byte << (8 * i) : byte << (8 * (pixel_bytes - 1 - i));
            }
            out->pixels[static_cast<size_t>(y) * width + x] = (channel(pixel, red_mask) << 16) |
                                                              (channel(pixel, green_mask) << 8) |
                                                              channel(pixel, blue_mask);
        }
    }
    return true;
}
