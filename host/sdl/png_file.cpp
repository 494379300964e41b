/*
 * Encodes packed pixels as an 8-bit RGB PNG through libpng and picks a free numbered name for such
 * a file. The public writer checks the size, creates the file exclusively and hands the open
 * stream to the row encoder. If encoding or closing fails, the partial file is deleted again.
 */
#include "host/sdl/png_file.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

bool write_rows(std::FILE* file, int width, int height, const std::vector<uint32_t>& pixels) {
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png == nullptr) return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return false;
    // Allocated before setjmp: a libpng error jumps back there, and the return then still runs the
    // destructors of the row and the writer.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            // 0x123456 becomes the bytes 0x12, 0x34, 0x56.
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(w.png, row.data());
    }
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

bool write_png_new(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return false;
    // "x": fail rather than replace a file that appeared meanwhile.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wbx"));
    if (!file) return false;
    const bool ok = write_rows(file.get(), width, height, pixels);
    // release() keeps the deleter from closing the stream a second time. The result counts because
    // buffered data may fail to be written only at this point.
    const bool closed = std::fclose(file.release()) == 0;
    if (!ok || !closed) std::remove(path.c_str());
    return ok && closed;
}

std::string next_screenshot_path(const std::string& directory) {
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "tessaro-%03d.png", n);
        const std::filesystem::path path = std::filesystem::path(directory) / name;
        std::error_code error;
        // A name whose check reports an error is passed over like a taken one, so the loop needs
        // its upper bound.
        if (!std::filesystem::exists(path, error) && !error) return path.string();
        if (n > 99999) return {};
    }
}
