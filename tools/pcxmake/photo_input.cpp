#include "tools/pcxmake/photo_input.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/formats/png_file.h"

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpeg_failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

bool read_jpeg(const std::string& path, std::FILE* file, RgbPicture* photo, std::string* error) {
    // On the heap, so that nothing the error jump skips lives in registers.
    struct State {
        jpeg_decompress_struct info;
        JpegFailure failure;
        bool created = false;
        ~State() {
            if (created) jpeg_destroy_decompress(&info);
        }
    };
    const auto state = std::make_unique<State>();
    state->info.err = jpeg_std_error(&state->failure.manager);
    state->failure.manager.error_exit = jpeg_failed;
    if (setjmp(state->failure.jump)) {
        *error = path + " is not a readable JPEG";
        return false;
    }
    jpeg_create_decompress(&state->info);
    state->created = true;
    jpeg_stdio_src(&state->info, file);
    jpeg_read_header(&state->info, TRUE);
    state->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&state->info);
    photo->width = static_cast<int>(state->info.output_width);
    photo->height = static_cast<int>(state->info.output_height);
    photo->rgb.resize(static_cast<size_t>(photo->width) * photo->height * 3);
    while (state->info.output_scanline < state->info.output_height) {
        JSAMPROW row =
            photo->rgb.data() + static_cast<size_t>(state->info.output_scanline) * photo->width * 3;
        jpeg_read_scanlines(&state->info, &row, 1);
    }
    jpeg_finish_decompress(&state->info);
    return true;
}

}  // namespace

bool read_photo(const std::string& path, RgbPicture* photo, std::string* error) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    unsigned char magic[2] = {};
    const bool read = std::fread(magic, 1, 2, file.get()) == 2;
    std::rewind(file.get());
    if (read && magic[0] == 0xFF && magic[1] == 0xD8) return read_jpeg(path, file.get(), photo, error);
    file.reset();
    PngRgb picture;
    if (!png_read_rgb(path, &picture, error)) return false;
    photo->width = picture.width;
    photo->height = picture.height;
    photo->rgb = std::move(picture.rgb);
    return true;
}
