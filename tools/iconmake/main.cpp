// iconmake --svg FILE: the desktop icon as an SVG.
// iconmake --png SIZE FILE: the desktop icon as a SIZE x SIZE PNG (16 to 320).
// iconmake --cpp SIZE FILE: the same pixels as the C++ source of the window's icon
// (host/sdl/window_icon.h), which the desktop host is built with.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/formats/png_file.h"
#include "tools/iconmake/icon_art.h"
#include "tools/iconmake/icon_raster.h"
#include "tools/iconmake/icon_svg.h"

namespace {

// Returns the exit status for a bad command line, so that callers can return the call itself;
// failed writes give 1 instead.
int usage() {
    std::fprintf(stderr, "usage: iconmake --svg FILE | --png SIZE FILE | --cpp SIZE FILE\n");
    return 2;
}

// Builds the whole text in memory before the file is opened. Three values a pixel, 24 to a line:
// side 16 gives 768 values on 32 lines.
int write_source(const char* path, int side) {
    const std::vector<uint8_t> rgb = icon_pixels(side);
    std::string text = "// Written by iconmake --cpp when the program is built: the desktop icon, " +
                       std::to_string(side) + " x " + std::to_string(side) +
                       " RGB pixels.\n#include \"host/sdl/window_icon.h\"\n\nconst int window_icon_side = " +
                       std::to_string(side) + ";\nconst uint8_t window_icon_rgb[] = {";
    // `to_string` is what makes each byte a decimal number; added directly it would go in as a
    // character. The comma after the last value is legal in an initializer list.
    for (size_t i = 0; i < rgb.size(); ++i)
        text += (i % 24 == 0 ? "\n    " : " ") + std::to_string(rgb[i]) + ",";
    text += "\n};\n";
    std::FILE* out = std::fopen(path, "wb");
    const bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // `fclose` runs even after a short write, so the file is closed either way, and its result
    // counts because buffered bytes may reach the disk only then.
    if (out == nullptr || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "iconmake: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--svg" && argc == 3) {
        std::FILE* out = std::fopen(argv[2], "wb");
        const std::string svg = icon_svg();
        const bool written = out != nullptr && std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
        // The same test as in `write_source`: close first, then judge the write.
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "iconmake: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if ((mode == "--png" || mode == "--cpp") && argc == 4) {
        char* end = nullptr;
        const long size = std::strtol(argv[2], &end, 10);
        // An empty SIZE parses as 0 and is refused by the lower bound. The upper bound is the side
        // of the drawing, which `shrink_square` can only average down, and the range makes the
        // cast to int lossless.
        if (*end != '\0' || size < 16 || size > icon_side) return usage();
        const int side = static_cast<int>(size);
        if (mode == "--cpp") return write_source(argv[3], side);
        std::string error;
        if (!png_write_rgb(argv[3], PngRgb{side, side, icon_pixels(side)}, PngWrite::replace, &error)) {
            std::fprintf(stderr, "iconmake: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
