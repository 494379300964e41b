#include "tools/grfmake/png_input.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "pictures/grf_format.h"

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

bool read_png_rgb(const std::string& path, int* width_out, int* height_out, std::vector<uint8_t>* rgb,
                  std::string* error) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.png || !reader.info) {
        *error = "out of memory reading " + path;
        return false;
    }
    // On the heap, so that what libpng's error jump leaves behind is in memory, never in registers.
    struct Buffers {
        std::vector<png_bytep> rows;
    };
    const auto buffers = std::make_unique<Buffers>();
    std::vector<png_bytep>& rows = buffers->rows;
    if (setjmp(png_jmpbuf(reader.png))) {
        *error = path + " is not a readable PNG";
        return false;
    }
    png_init_io(reader.png, file.get());
    png_read_info(reader.png, reader.info);
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    png_set_expand(reader.png);
    png_set_strip_16(reader.png);
    png_set_strip_alpha(reader.png);
    png_set_gray_to_rgb(reader.png);
    png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    if (png_get_rowbytes(reader.png, reader.info) != width * 3) {
        *error = path + ": unexpected pixel layout";
        return false;
    }
    rgb->resize(static_cast<size_t>(width) * height * 3);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgb->data() + static_cast<size_t>(y) * width * 3;
    png_read_image(reader.png, rows.data());
    *width_out = static_cast<int>(width);
    *height_out = static_cast<int>(height);
    return true;
}

bool read_line_art(const std::string& path, LineArt* art, std::string* error) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!read_png_rgb(path, &width, &height, &pixels, error)) return false;
    if (width != grf_picture_width || height != grf_picture_height) {
        *error = path + " is " + std::to_string(width) + " x " + std::to_string(height) + ", not 640 x 350";
        return false;
    }
    art->pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < art->pixels.size(); ++i) {
        art->pixels[i] = {pixels[i * 3], pixels[i * 3 + 1], pixels[i * 3 + 2]};
    }
    return true;
}
