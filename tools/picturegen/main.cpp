// picturegen OUTDIR: draws every bundled scene into OUTDIR/NAME.png.
// picturegen --list: prints "NAME TITLE" lines for the conversion script.
#include <cstdio>
#include <string>

#include "png_file.h"
#include "regions.h"
#include "scenes.h"

// Exit status is 2 for wrong usage, 1 when a picture cannot be written and 0 otherwise. The list
// goes to stdout, the reports to stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen OUTDIR | --list\n");
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--list") {
        for (const Scene& s : all_scenes())
            std::printf("%s %s\n", s.name, s.title);
        return 0;
    }
    for (const Scene& s : all_scenes()) {
        Canvas canvas;
        s.draw(canvas);
        // This changes the canvas, so it must come before the write; the report then describes the
        // pixels that are saved.
        const RegionReport report = settle_regions(canvas);
        const std::string path = arg + "/" + s.name + ".png";
        std::string error;
        if (!write_png(canvas, path, &error)) {
            std::fprintf(stderr, "picturegen: %s\n", error.c_str());
            // The first failure ends the run, leaving later scenes undrawn.
            return 1;
        }
        std::fprintf(stderr, "%-8s %s\n", s.name, describe(report).c_str());
    }
    return 0;
}
