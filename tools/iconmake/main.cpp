// iconmake --svg FILE: the desktop icon as an SVG.
// iconmake --png SIZE FILE: the desktop icon as a SIZE x SIZE PNG (16 to 320).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/formats/png_file.h"
#include "tools/iconmake/icon_art.h"
#include "tools/iconmake/icon_raster.h"
#include "tools/iconmake/icon_svg.h"

namespace {

int usage() {
    // Wrong arguments exit with 2, a failed write with 1.
    std::fprintf(stderr, "usage: iconmake --svg FILE | --png SIZE FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--svg" && argc == 3) {
        // Binary mode keeps the newlines as they are on every platform.
        std::FILE* out = std::fopen(argv[2], "wb");
        const std::string svg = icon_svg();
        const bool written = out != nullptr && std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
        // The null test comes first because `fclose` must not get a null file. Closing flushes
        // buffered bytes, so its failure also counts as a failed write, and the file is closed
        // even after a short one.
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "iconmake: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (mode == "--png" && argc == 4) {
        char* end = nullptr;
        const long size = std::strtol(argv[2], &end, 10);
        // Text after the digits, as in "64x", is refused; an empty argument gives 0 and fails the
        // range test. The range is checked before the value is narrowed to `int`.
        if (*end != '\0' || size < 16 || size > icon_side) return usage();
        const int side = static_cast<int>(size);
        std::string error;
        if (!png_write_rgb(argv[3], PngRgb{side, side, icon_pixels(side)}, PngWrite::replace, &error)) {
            std::fprintf(stderr, "iconmake: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
