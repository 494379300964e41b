/*
 * Encodes a printed page as a one-bit greyscale PNG into a file the caller has opened. The page's
 * shape is checked first, then the libpng structures and one row buffer are made in the outer
 * function; the inner one, which holds the jump target, packs and writes row after row. The buffer
 * and the structures therefore outlive an error jump and are freed on the way out.
 */
#include "platform/devices/page_png.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double metres_per_inch = 0.0254;

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// One bit a pixel, leftmost in the high bit: 1 for bare paper, 0 for ink.
void pack_row(const PrinterPage& page, int y, std::vector<png_byte>* row) {
    // Starting from all paper makes an empty row come out blank. A dot at x = 10 clears bit 0x20
    // of byte 1.
    std::fill(row->begin(), row->end(), png_byte{0xFF});
    const std::vector<uint8_t>& ink = page.rows[static_cast<size_t>(y)];
    for (size_t x = 0; x < ink.size(); ++x) {
        if (ink[x] != 0) (*row)[x / 8] = static_cast<png_byte>((*row)[x / 8] & ~(0x80u >> (x % 8)));
    }
}

// libpng reports errors by a long jump back here; nothing with a destructor lives in this frame.
bool write_image(png_structp png, png_infop info, std::FILE* file, const PrinterPage& page,
                 std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PNG stores density per metre, rounded here: 360 / 0.0254 + 0.5 = 14173.7, stored as 14173.
    const auto per_metre = static_cast<png_uint_32>(page_dpi / metres_per_inch + 0.5);
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < page.height; ++y) {
        pack_row(page, y, &row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool page_png_write(std::FILE* file, const PrinterPage& page) {
    if (page.width <= 0 || page.height <= 0 || page.rows.size() != static_cast<size_t>(page.height))
        return false;
    for (const std::vector<uint8_t>& row : page.rows) {
        if (!row.empty() && row.size() != static_cast<size_t>(page.width)) return false;
    }
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png == nullptr) return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return false;
    // Rounded up to whole bytes: 3060 pixels need 383.
    std::vector<png_byte> row(static_cast<size_t>(page.width + 7) / 8);
    if (!write_image(w.png, w.info, file, page, row)) return false;
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
