#include "tools/pcxmake/photo_input.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/formats/png_file.h"
#include "platform/services/plain_file.h"

namespace {

// As for PNG files: a side longer than this is no photograph but a way to exhaust memory.
constexpr JDIMENSION longest_side = photo_longest_side;
// What the decoder may take for itself. A baseline photograph of any size decodes in far less, a
// row at a time; a progressive one keeps all its coefficients, about two bytes a pixel, so this
// bounds it to photographs of some sixteen million pixels.
constexpr long decoder_memory = 32L * 1024 * 1024;  // the messages below say 32 MB
// Photographs come in ten scans or so; each scan passes over the whole picture again, so a file of
// thousands would cost minutes of CPU for nothing.
constexpr int most_scans = 256;  // and 256 scans

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Nothing with a destructor may live in a frame the error jump leaves: the reason is kept in a
// plain buffer, made into a string once the jump has landed.
struct JpegFailure {
    jpeg_error_mgr manager;  // first, so that the decoder's error manager is the whole record
    std::jmp_buf jump;
    char why[JMSG_LENGTH_MAX + 96];  // what the message after the file's name says
};

[[noreturn]] void fail_with(j_common_ptr info, const char* why, bool with_decoder_message) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    char message[JMSG_LENGTH_MAX] = {};
    if (with_decoder_message) info->err->format_message(info, message);
    std::snprintf(failure->why, sizeof failure->why, with_decoder_message ? "%s (%s)" : "%s%s", why, message);
    std::longjmp(failure->jump, 1);
}

[[noreturn]] void jpeg_failed(j_common_ptr info) {
    const int code = info->err->msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
        fail_with(info, "is too large to import: decoding it would take more than 32 MB", false);
    fail_with(info, "is not a readable JPEG", true);
}

// The decoder's warnings of missing or damaged data would let it fill the rest with grey: such a
// file is refused, as a PNG cut short is. Other warnings concern files that decode in full.
void jpeg_message(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
            fail_with(info, "is not a readable JPEG: the file is cut short", false);
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            fail_with(info, "is not a readable JPEG: its data is damaged", true);
        default:
            return;
    }
}

void count_scans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > most_scans)
        fail_with(info, "is not a photograph: it has more than 256 scans", false);
}

// The least eighth the decoder may scale to that still leaves the size a picture needs.
unsigned scale_eighths(JDIMENSION width, JDIMENSION height) {
    const JDIMENSION needed_w = std::min<JDIMENSION>(width, largest_fit_width);
    const JDIMENSION needed_h = std::min<JDIMENSION>(height, largest_fit_height);
    unsigned eighths = 1;
    while (eighths < 8 && ((width * eighths + 7) / 8 < needed_w || (height * eighths + 7) / 8 < needed_h))
        ++eighths;
    return eighths;
}

// CMYK as photo editors store it (inverted, with Adobe's marker) or plainly, to RGB.
void cmyk_to_rgb(const uint8_t* cmyk, int width, bool inverted, uint8_t* rgb) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int ch = 0; ch < 3; ++ch) {
            const int ink = inverted ? cmyk[ch] : 255 - cmyk[ch];
            rgb[ch] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
    }
}

bool read_jpeg(const std::string& path, std::FILE* file, RgbPicture* photo, std::string* error) {
    // On the heap, so that nothing the error jump skips lives in registers.
    struct State {
        jpeg_decompress_struct info;
        JpegFailure failure;
        jpeg_progress_mgr progress;
        std::vector<uint8_t> row;
        bool created = false;
        ~State() {
            if (created) jpeg_destroy_decompress(&info);
        }
    };
    const auto state = std::make_unique<State>();
    state->info.err = jpeg_std_error(&state->failure.manager);
    state->failure.manager.error_exit = jpeg_failed;
    state->failure.manager.emit_message = jpeg_message;
    if (setjmp(state->failure.jump)) {
        *error = path + " " + std::string(state->failure.why);
        return false;
    }
    jpeg_create_decompress(&state->info);
    state->created = true;
    state->info.mem->max_memory_to_use = decoder_memory;
    state->progress.progress_monitor = count_scans;
    state->info.progress = &state->progress;
    jpeg_stdio_src(&state->info, file);
    jpeg_read_header(&state->info, TRUE);
    if (state->info.image_width > longest_side || state->info.image_height > longest_side) {
        *error = path + " is too large (" + std::to_string(state->info.image_width) + " x " +
                 std::to_string(state->info.image_height) + " pixels; at most " +
                 std::to_string(longest_side) + " a side)";
        return false;
    }
    const bool cmyk = state->info.jpeg_color_space == JCS_CMYK || state->info.jpeg_color_space == JCS_YCCK;
    state->info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    state->info.scale_num = scale_eighths(state->info.image_width, state->info.image_height);
    state->info.scale_denom = 8;
    jpeg_start_decompress(&state->info);
    photo->width = static_cast<int>(state->info.output_width);
    photo->height = static_cast<int>(state->info.output_height);
    photo->rgb.resize(static_cast<size_t>(photo->width) * photo->height * 3);
    state->row.resize(static_cast<size_t>(photo->width) * 4);
    while (state->info.output_scanline < state->info.output_height) {
        uint8_t* rgb =
            photo->rgb.data() + static_cast<size_t>(state->info.output_scanline) * photo->width * 3;
        JSAMPROW row = cmyk ? state->row.data() : rgb;
        jpeg_read_scanlines(&state->info, &row, 1);
        if (cmyk) cmyk_to_rgb(row, photo->width, state->info.saw_Adobe_marker, rgb);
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
    if (!png_read_rgb_reduced(path, largest_fit_width, largest_fit_height, &picture, error)) return false;
    photo->width = picture.width;
    photo->height = picture.height;
    photo->rgb = std::move(picture.rgb);
    return true;
}
