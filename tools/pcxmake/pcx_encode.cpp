/*
 * Builds a complete PCX file in memory: a zero-filled header, then the run-length coded lines.
 * encode_pcx settles the palette for the target's colour count, turns the RGB picture into one
 * colour number per pixel, and packs those numbers into planes that append_line compresses. The
 * pixels carry nothing but numbers, so the header has to describe the same colours, in the same
 * order, that the dithering used.
 */
#include "tools/pcxmake/pcx_encode.h"

#include "platform/graphics/gfx_palette.h"
#include "platform/kit/pcx_colors.h"
#include "platform/kit/pcx_decode.h"

namespace {

constexpr uint8_t pcx_version = 5;
// The count shares its byte with the two high marker bits, which leaves six bits for it.
constexpr int max_run = 63;

// Low byte first: 639 (0x27F) is stored as 0x7F, 0x02.
void put_word(std::vector<uint8_t>& out, size_t at, int value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Runs within one plane line, as the format asks; a byte with its two high bits set always goes in
// a run.
void append_line(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (i + run < line.size() && run < max_run && line[i + run] == line[i])
            ++run;
        // Five zero bytes become 0xC5 0x00, a single 0x12 stays as it is, and a single 0xFF
        // becomes 0xC1 0xFF, since a reader would take a bare 0xFF for a count. A hundred equal
        // bytes are split into runs of 63 and 37.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

// Bits per pixel within one plane, and the number of planes. Together they give the colour
// number's width: 1 x 4 for 16 colours, 2 x 1 for 4, 1 x 1 for 2.
struct Layout {
    int bits;
    int planes;
};

}  // namespace

std::vector<uint8_t> encode_pcx(const RgbPicture& picture, const PcxTarget& target) {
    const int w = picture.width;
    const int h = picture.height;
    std::vector<uint8_t> colors(static_cast<size_t>(w) * h, 0);
    std::vector<uint8_t> out(pcx_header_size, 0);
    Rgb shown[16] = {};
    Layout layout{1, 1};
    bool dithered = false;
    if (target.colors == 16) {
        layout = {1, 4};
        if (target.type == 3) {
            for (int i = 0; i < 16; ++i)
                shown[i] = gfx_rgbi_color(i);
        } else {
            uint8_t values[16];
            // Picks the sixteen colours and fills `colors` in one go, so the common dither_to call
            // further down must be skipped for this case.
            dither_to_chosen_ega(picture.rgb.data(), w, h, values, colors.data());
            dithered = true;
            for (int i = 0; i < 16; ++i)
                shown[i] = gfx_ega_color(values[i]);
        }
        // Sixteen entries of three bytes fill the header from byte 16 to byte 63.
        for (int i = 0; i < 16; ++i) {
            out[16 + 3 * i] = shown[i].r;
            out[17 + 3 * i] = shown[i].g;
            out[18 + 3 * i] = shown[i].b;
        }
    } else if (target.colors == 4) {
        layout = {2, 1};
        int background = 0, palette = 0;
        choose_cga_colors(picture.rgb.data(), colors.size(), &background, &palette);
        gfx_cga4_colors(background, palette, shown);
        // The background number sits in the high four bits of byte 16. In byte 19, palette bit 0
        // moves to 0x40 and bit 1 to 0x20, so palette 3 gives 0x60.
        out[16] = static_cast<uint8_t>(background << 4);
        out[19] =
            static_cast<uint8_t>(((palette & 1) << 6) | ((palette & 2) << 4));  // palette and intensity bits
    } else {
        shown[0] = Rgb{0, 0, 0};
        shown[1] = Rgb{255, 255, 255};
        out[19] = out[20] = out[21] = 255;
    }
    if (!dithered) dither_to(picture.rgb.data(), w, h, shown, target.colors, colors.data());

    // Rounds up to whole 16-bit words: 640 pixels of one bit and 320 pixels of two bits both take
    // 80 bytes.
    const int bytes_per_line = ((w * layout.bits + 15) / 16) * 2;  // even, as the format asks
    out[0] = pcx_manufacturer;
    out[1] = pcx_version;
    out[2] = 1;
    out[3] = static_cast<uint8_t>(layout.bits);
    // The header holds the last column and row, not the size, so 640 pixels are written as 639.
    // The first column and row stay 0 from the initial fill.
    put_word(out, 8, w - 1);
    put_word(out, 10, h - 1);
    put_word(out, 12, 75);
    put_word(out, 14, 75);
    out[65] = static_cast<uint8_t>(layout.planes);
    put_word(out, 66, bytes_per_line);
    put_word(out, 68, 1);
    std::vector<uint8_t> line(static_cast<size_t>(bytes_per_line));
    const int per_byte = 8 / layout.bits;
    for (int y = 0; y < h; ++y) {
        for (int plane = 0; plane < layout.planes; ++plane) {
            // Pixels are merged in with |=, so the bits of the previous plane line have to go
            // first. This also leaves any padding at the end zero.
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < w; ++x) {
                const int c = colors[static_cast<size_t>(y) * w + x];
                // With four planes, plane p takes bit p of the colour number: colour 5 sets its
                // bit in planes 0 and 2.
                const int value = layout.planes == 1 ? c : (c >> plane) & 1;
                // The leftmost pixel takes the highest bits: the shift runs from 7 to 0 at one bit
                // per pixel, and 6, 4, 2, 0 at two.
                const int shift = 8 - layout.bits * (x % per_byte + 1);
                line[static_cast<size_t>(x / per_byte)] |= static_cast<uint8_t>(value << shift);
            }
            append_line(out, line);
        }
    }
    return out;
}
