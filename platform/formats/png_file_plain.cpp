// PNG files where libpng is not at hand (the web build): pictures are written in stored blocks,
// and reading, which only the picture tools and the tests need, is refused with a reason.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/formats/png_file.h"
#include "platform/formats/png_rows.h"
#include "platform/formats/png_stored.h"

namespace {

// Always false, for use in a return statement; a null `error` drops the reason.
bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// The whole file is built in memory before the path is opened, so the disk is not touched until
// the bytes are ready.
bool write_file(const std::string& path, const PngRows& rows, PngWrite how, std::string* error) {
    const std::vector<uint8_t> bytes = png_stored_file(rows);
    std::FILE* file = std::fopen(path.c_str(), how == PngWrite::new_file ? "wbx" : "wb");
    if (file == nullptr) return fail(error, "cannot write \"" + path + "\": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed whether or not the write succeeded, and checked because buffered bytes may fail only
    // here.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    // Only a file this call opened gets this far; an existing one that "wbx" refused stays.
    std::remove(path.c_str());
    return fail(error, "cannot write \"" + path + "\" completely");
}

// The shared answer of the three readers, which leave their output picture unchanged.
bool no_reading(const std::string& path, std::string* error) {
    return fail(error, "cannot read \"" + path + "\": this build reads no PNG files");
}

}  // namespace

bool png_write_rgb(const std::string& path, const PngRgb& picture, PngWrite how, std::string* error) {
    PngRows rows;
    // The && keeps write_file from opening anything when the rows could not be made.
    return png_rows_rgb(path, picture.width, picture.height, picture.rgb, &rows, error) &&
           write_file(path, rows, how, error);
}

bool png_write_indexed(const std::string& path, const PngIndexed& picture, PngWrite how, std::string* error) {
    PngRows rows;
    return png_rows_indexed(path, picture.width, picture.height, picture.indices, picture.palette, &rows,
                            error) &&
           write_file(path, rows, how, error);
}

// One bit a pixel, leftmost in the high bit: 1 for white, 0 for black, as a grey PNG of depth 1 has it.
bool png_write_bilevel(std::FILE* file, const PngBilevel& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > png_max_side ||
        picture.height > png_max_side || picture.rows.size() != static_cast<size_t>(picture.height))
        return false;
    const size_t row_bytes = static_cast<size_t>(picture.width + 7) / 8;
    // Starts all white, so an empty row needs no work. A sheet of 3060 x 3960 takes 383 * 3960 =
    // 1516680 bytes.
    std::vector<uint8_t> packed(row_bytes * static_cast<size_t>(picture.height), 0xFF);
    for (int y = 0; y < picture.height; ++y) {
        const std::vector<uint8_t>& row = picture.rows[static_cast<size_t>(y)];
        // Nothing has been written yet, so a row of the wrong length leaves the caller's file as
        // it was.
        if (!row.empty() && row.size() != static_cast<size_t>(picture.width)) return false;
        uint8_t* out = packed.data() + static_cast<size_t>(y) * row_bytes;
        for (size_t x = 0; x < row.size(); ++x) {
            // Clears one bit for a black pixel: x = 3 has mask 0x10, which turns 0xFF into 0xEF.
            if (row[x] != 0) out[x / 8] = static_cast<uint8_t>(out[x / 8] & ~(0x80u >> (x % 8)));
        }
    }
    // Points into `packed`, which must therefore outlive the call that builds the file.
    const PngRows rows{picture.width, picture.height, png_color_grey, 1,
                       packed.data(), row_bytes,      nullptr,        picture.dots_per_inch};
    const std::vector<uint8_t> bytes = png_stored_file(rows);
    // Flushed because the caller keeps the stream open, and a full disk might otherwise show only
    // when it is closed.
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

bool png_read_rgb(const std::string& path, PngRgb*, std::string* error) {
    return no_reading(path, error);
}

bool png_read_rgb_reduced(const std::string& path, int, int, PngRgb*, std::string* error) {
    return no_reading(path, error);
}

bool png_read_indexed(const std::string& path, PngIndexed*, std::string* error) {
    return no_reading(path, error);
}
