#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {
constexpr int kFileHeight = 350;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool write_png(const Canvas& canvas, const std::string& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(Canvas::kWidth * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, Canvas::kWidth, kFileHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kFileHeight; ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x) {
            const Rgb c = y < Canvas::kHeight ? canvas.at(x, y) : kInk;
            row[static_cast<size_t>(x * 3)] = c.r;
            row[static_cast<size_t>(x * 3 + 1)] = c.g;
            row[static_cast<size_t>(x * 3 + 2)] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file.release()) == 0;
}
