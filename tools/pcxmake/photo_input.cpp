#include "tools/pcxmake/photo_input.h"

#include <jpeglib.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/formats/png_file.h"
#include "platform/services/plain_file.h"

namespace {

// As for PNG files: a side longer than this is no photograph but a way to exhaust memory.
constexpr JDIMENSION longest_side = photo_longest_side;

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

// A file that still decodes (one cut short is filled with grey) needs no message on standard error.
void jpeg_quiet(j_common_ptr, int) {}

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
    state->failure.manager.emit_message = jpeg_quiet;
    if (setjmp(state->failure.jump)) {
        *error = path + " is not a readable JPEG";
        return false;
    }
    jpeg_create_decompress(&state->info);
    state->created = true;
    jpeg_stdio_src(&state->info, file);
    jpeg_read_header(&state->info, TRUE);
    if (state->info.image_width > longest_side || state->info.image_height > longest_side) {
        *error = path + " is too large (" + std::to_string(state->info.image_width) + " x " +
                 std::to_string(state->info.image_height) + " pixels; at most " +
                 std::to_string(longest_side) + " a side)";
        return false;
    }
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
    // A plain file only: a pipe put in its place is refused rather than waited on.
    const int fd = open_plain_file(path);
    std::unique_ptr<std::FILE, CloseFile> file(fd < 0 ? nullptr : fdopen(fd, "rb"));
    if (!file) {
        if (fd >= 0) ::close(fd);
        *error = "cannot open " + path + " as a plain file";
        return false;
    }
    unsigned char magic[8] = {};
    const size_t read = std::fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    if (read >= 2 && magic[0] == 0xFF && magic[1] == 0xD8) return read_jpeg(path, file.get(), photo, error);
    static constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (read < sizeof magic || std::memcmp(magic, png_signature, sizeof magic) != 0) {
        *error = path + " is not a PNG or JPEG picture";
        return false;
    }
    file.reset();
    PngRgb picture;
    if (!png_read_rgb(path, &picture, error)) return false;
    photo->width = picture.width;
    photo->height = picture.height;
    photo->rgb = std::move(picture.rgb);
    return true;
}
