// pcxmake: a photograph (PNG or JPEG) to a PCX picture for one of the kit's display types, scaled to
// the screen at its pixel aspect and quantised and dithered as the game's display does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/pcxmake/pcx_encode.h"
#include "tools/pcxmake/photo_input.h"
#include "tools/pcxmake/picture_fit.h"

namespace {

// The stream is a parameter because --help prints to standard output and succeeds, while a wrong
// command line prints to standard error and exits with 2.
void usage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: pcxmake [--type N] [--crop] PHOTO OUTPUT.PCX\n"
        "  PHOTO          a PNG or JPEG file\n"
        "  --type N       the display type to write for (default 5):\n"
        "                 0 CGA 320x200x4, 1 CGA 640x200x2, 3 EGA 640x200x16, 4 EGA 640x350x2,\n"
        "                 5 EGA 640x350x16, 6 VGA 640x480x2, 9 Hercules 720x348x2\n"
        "  --crop         fill the screen, cutting what overhangs (default: fit, centred on black)\n");
}

// Takes the whole text or nothing: "5x" fails on *end, and "" or "x" because no digit was read.
// *type changes only on success. A number may pass here and still have no screen, such as 7, which
// pcx_target turns down later.
bool parse_type(const char* text, int* type) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 21) return false;
    *type = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int type = 5;
    bool crop = false;
    std::string paths[2];
    int path_count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            usage(stdout);
            return 0;
        }
        if (arg == "--crop") {
            crop = true;
        } else if (arg == "--type" && i + 1 < argc) {
            // ++i steps onto the value, so argv[i] in the message below is the rejected text. A
            // --type at the very end has no value and falls through to the usage message.
            if (!parse_type(argv[++i], &type)) {
                std::fprintf(stderr, "pcxmake: --type takes a display type 0 to 21, not %s\n", argv[i]);
                return 2;
            }
        } else if (arg.rfind("--", 0) == 0 || path_count == 2) {
            // Reached by an unknown "--" option and by a third path. An argument with a single
            // dash is taken as a path.
            usage(stderr);
            return 2;
        } else {
            paths[path_count++] = arg;
        }
    }
    if (path_count != 2) {
        usage(stderr);
        return 2;
    }
    PcxTarget target;
    // Asked before the photograph is read, so that a type without a screen costs no decoding.
    if (!pcx_target(type, &target)) {
        std::fprintf(stderr, "pcxmake: display type %d has no display to write for\n", type);
        return 2;
    }
    RgbPicture photo;
    std::string error;
    if (!read_photo(paths[0], &photo, &error)) {
        std::fprintf(stderr, "pcxmake: %s\n", error.c_str());
        return 1;
    }
    // The complete file is built in memory before the output is opened, so a photograph that
    // cannot be read leaves an existing output file as it was.
    const std::vector<uint8_t> file = encode_pcx(fit_picture(photo, target, crop), target);
    std::FILE* out = std::fopen(paths[1].c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "pcxmake: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered bytes may reach the disk only in fclose, so its result counts as well. It stands
    // first in the condition so that the file is closed even after a short write.
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "pcxmake: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    return 0;
}
