// grfmake: turns a flat-colour line drawing (PNG) into a GRF picture bound to its file name, after
// drawing it with the game's own renderer on every kind of screen the game uses.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "pictures/grf_format.h"
#include "tools/grfmake/color_choice.h"
#include "tools/grfmake/emulated_screens.h"
#include "tools/grfmake/grf_encode.h"
#include "tools/grfmake/line_art.h"
#include "tools/grfmake/png_input.h"
#include "tools/grfmake/screen_check.h"

namespace fs = std::filesystem;

namespace {

// Every failure after the command line has been read ends with `exit_refused`; `exit_usage` is
// kept for arguments that `parse` turns down.
constexpr int exit_refused = 1;
constexpr int exit_usage = 2;

struct Options {
    std::string input;
    std::string output;
    std::string title;
    // Kept apart from `title` so that `--title ""` asks for an empty text, while leaving the
    // option out asks for the default name.
    bool has_title = false;
    bool report = false;
    bool strict = false;
    // An exclusive bound: with 48 a channel may be at most 47 for the pixel to count as dark.
    int dark_limit = 48;
};

void usage() {
    std::fprintf(stderr,
                 "usage: grfmake [--title TEXT] [--report] [--strict] [--dark N] INPUT.png OUTPUT.GRF\n"
                 "  --title TEXT  the picture's info text (default: the output's name)\n"
                 "  --report      list every region and the colours chosen for it\n"
                 "  --strict      refuse leaks and vanished regions on half-size screens too\n"
                 "  --dark N      outline pixels have every channel below N (default 48)\n");
}

// Options and file names may come in any order, but exactly two file names must remain, input
// first. On false `o` may be partly filled in, so the caller must not use it.
bool parse(int argc, char** argv, Options* o) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--title" && i + 1 < argc) {
            o->title = argv[++i];
            o->has_title = true;
        } else if (a == "--report") {
            o->report = true;
        } else if (a == "--strict") {
            o->strict = true;
        } else if (a == "--dark" && i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            // An empty value parses as 0 and an overflowing one as the largest or smallest long,
            // so the range test refuses both. 256 is accepted and makes every pixel dark, since a
            // channel never exceeds 255.
            if (*end != '\0' || v < 1 || v > 256) return false;
            o->dark_limit = static_cast<int>(v);
        } else if (a.size() > 1 && a[0] == '-') {
            // Unknown options end here, and so do `--title` and `--dark` as the last argument,
            // because their own branches need a value after them. A lone "-" is taken as a file
            // name.
            return false;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return false;
    o->input = files[0];
    o->output = files[1];
    return true;
}

// The name the game will open the file by: the bare 8.3 name in upper case, which must end in .GRF
// for the picture chooser to list it.
bool game_name_of(const std::string& output, std::string* name) {
    // Only the last path component counts: "out/sunset.grf" becomes "SUNSET.GRF" with its dot at 6
    // and passes. The output is still written under the path as the user typed it.
    std::string n = fs::path(output).filename().string();
    for (char& c : n)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The search takes the first dot, so "A.B.GRF" fails: what follows the base is ".B.GRF", not
    // ".GRF". The dot's position is also the length of the base, hence the limits of 1 to 8.
    const size_t dot = n.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 8 || n.substr(dot) != ".GRF") return false;
    for (size_t i = 0; i < dot; ++i) {
        const unsigned char c = static_cast<unsigned char>(n[i]);
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    }
    *name = n;
    return true;
}

// Scratch space for the self-check, named by process id so that runs side by side do not share it.
// The two subfolders let both variants of the picture carry the same file name, which the encoding
// takes as an input.
struct TempDirectory {
    fs::path path;
    TempDirectory() : path(fs::temp_directory_path() / ("grfmake-" + std::to_string(getpid()))) {
        // Process ids come round again, so files left by an earlier process with this id are
        // cleared first.
        fs::remove_all(path);
        fs::create_directories(path / "full");
        fs::create_directories(path / "outline");
    }
    ~TempDirectory() {
        std::error_code ec;
        // The overload with an error code does not throw for a file system error, which matters
        // because an exception leaving a destructor ends the program.
        fs::remove_all(path, ec);
    }
};

// A failed open puts the stream into a failed state in which `write` does nothing, so the single
// test at the end reports that case too.
bool write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string hex_color(PictureColor c) {
    // Exactly "#RRGGBB" and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

std::string describe(const RegionMap& map, int r) {
    const Region& region = map.regions[static_cast<size_t>(r)];
    return "region " + std::to_string(r) + " (" + hex_color(region.color) + ", " +
           std::to_string(region.pixel_count) + " pixels, seed " + std::to_string(region.seed_x) + "," +
           std::to_string(region.seed_y) + ")";
}

// The scheme decides which of the seed's three choices applies: 0 uses its colour, solid; 1 uses
// its mono pattern, drawn in the paper colour; any other value looks up both pattern and colour by
// its CGA shade. `solid` is static because the result keeps a pointer to it after the return.
ExpectedFill fill_of(uint8_t color_scheme, const FillSeed& seed, unsigned paper) {
    static const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (color_scheme == 0) return {solid, seed.color};
    if (color_scheme == 1) return {fill_patterns[seed.mono_pattern], paper};
    return {fill_patterns[cga_fill_pattern[seed.cga_shade]], cga_fill_color[seed.cga_shade]};
}

// Names one fault only, in order of precedence: a leak hides a vanished seed, and either hides the
// count of unfilled pixels.
std::string fault_text(const RegionFault& f) {
    if (!f.leaks_into.empty()) {
        std::string text = "leaks into";
        for (int other : f.leaks_into) {
            text += ' ';
            text += std::to_string(other);
        }
        return text;
    }
    if (f.vanished) return "vanishes: its seed lands on the outline";
    return std::to_string(f.unfilled) + " of its pixels are left unfilled";
}

struct CheckTally {
    int refusals = 0;
    int warnings = 0;
};

// Draws the file on every check screen and reports what went wrong; false when the renderer
// refused the file, which would be a fault of this tool.
bool self_check(const Options& o, const RegionMap& map, const GrfImage& image, const std::string& name,
                CheckTally* tally) {
    // Declared first so that the folders are removed on every way out, the early returns included.
    TempDirectory temp;
    GrfImage outline = image;
    // Without seeds the renderer draws no fills, which gives `judge_screen` the bare outline to
    // compare the full drawing with.
    outline.seeds.clear();
    if (!write_bytes(temp.path / "full" / name, grf_file_bytes(image, name)) ||
        !write_bytes(temp.path / "outline" / name, grf_file_bytes(outline, name))) {
        std::fprintf(stderr, "grfmake: cannot write the self-check files in %s\n", temp.path.c_str());
        return false;
    }
    for (const CheckScreen& screen : check_screens) {
        DrawnScreen outline_only, filled;
        unsigned paper = 0;
        if (!draw_grf(screen, (temp.path / "outline").string(), name, &outline_only, &paper) ||
            !draw_grf(screen, (temp.path / "full").string(), name, &filled, &paper)) {
            std::fprintf(stderr, "grfmake: the game refuses the file it would write (%s)\n", screen.name);
            return false;
        }
        // The profile the game's start-up chose for this screen, still in force after the drawing.
        const DisplayProfile& profile = display_profile;
        // Rebuilt for each screen, because scheme and paper colour can differ, and in seed order,
        // because `judge_screen` matches fills to seeds by index.
        std::vector<ExpectedFill> fills;
        for (const FillSeed& seed : image.seeds)
            fills.push_back(fill_of(profile.color_scheme, seed, paper));
        const ScreenVerdict verdict = judge_screen(map, image.seeds, fills, outline_only, filled,
                                                   profile.x_scale, profile.y_scale, paper);
        const bool full_size = profile.x_scale == 1 && profile.y_scale == 1;
        for (const RegionFault& f : verdict.faults) {
            // At full size every fault refuses the file. On a scaled screen leaks and vanished
            // regions refuse it only under `--strict`, and unfilled pixels never do: a region with
            // 12 pixels unfilled is an error at scales 1 and 1, but a warning at 1 and 2.
            const bool serious = f.vanished || !f.leaks_into.empty() || full_size;
            const bool refuse = serious && (full_size || o.strict);
            const char* level = refuse ? "error" : "warning";
            std::fprintf(stderr, "grfmake: %s: %s: %s %s\n", level, screen.name,
                         describe(map, f.region).c_str(), fault_text(f).c_str());
            if (refuse) {
                ++tally->refusals;
            } else {
                ++tally->warnings;
            }
        }
        // Wrong pixels are only ever a warning, at full size and under `--strict` too.
        if (verdict.wrong_pixels > 0) {
            std::fprintf(stderr, "grfmake: warning: %s: %ld pixels differ from the fills the file asks for\n",
                         screen.name, verdict.wrong_pixels);
            ++tally->warnings;
        }
    }
    // True means that the check ran to its end, not that the picture passed; the caller must also
    // look at `tally->refusals`.
    return true;
}

// Goes to standard output, apart from the messages on standard error. It reads `image.seeds[i]` as
// the seed of region i, so it may run only after `run` has added a seed for each region.
void print_report(const RegionMap& map, const GrfImage& image) {
    std::printf("palette:");
    for (uint8_t v : image.header.palette)
        std::printf(" %u", v);
    std::printf("\ncga_mode %u, cga_background %u\n", image.header.cga_mode, image.header.cga_background);
    std::printf("info_text \"%s\", check_1 %u, stream %zu bytes, %zu regions\n",
                grf_info_text(image.header.info_text).c_str(), image.header.check_1, image.stream.size(),
                map.regions.size());
    for (size_t i = 0; i < map.regions.size(); ++i) {
        const Region& r = map.regions[i];
        const FillSeed& s = image.seeds[i];
        // The temporary strings behind both `c_str()` calls live until the whole `printf`
        // statement ends, so they must stay inside it.
        std::printf(
            "%s: colour %u, pattern %u, shade %u%s\n", describe(map, static_cast<int>(i)).c_str(), s.color,
            s.mono_pattern, s.cga_shade,
            r.other_color_pixels > 0
                ? (", not flat: " + std::to_string(r.other_color_pixels) + " pixels of other colours").c_str()
                : "");
    }
}

// The output path is not touched until the limits and the self-check have been passed, so a
// refused picture leaves an existing output file as it was.
int run(const Options& o) {
    std::string name;
    if (!game_name_of(o.output, &name)) {
        std::fprintf(stderr, "grfmake: %s: the output must be an 8.3 name ending in .GRF\n",
                     o.output.c_str());
        return exit_refused;
    }
    LineArt art;
    std::string error;
    if (!read_line_art(o.input, &art, &error)) {
        std::fprintf(stderr, "grfmake: %s\n", error.c_str());
        return exit_refused;
    }
    const std::vector<uint8_t> mask = outline_mask(art, o.dark_limit);
    const RegionMap map = find_regions(art, mask);
    // Mask entries are 0 or 1, so their sum is the number of outline pixels.
    long outline_pixels = 0;
    for (uint8_t m : mask)
        outline_pixels += m;

    GrfImage image;
    image.stream = grf_encode_outline(mask, grf_picture_width, grf_picture_rows, grf_picture_width - 1);
    if (image.stream.size() > static_cast<size_t>(grf_max_stream_length)) {
        std::fprintf(stderr,
                     "grfmake: the outline needs %zu stream bytes, more than the %d a GRF file holds\n",
                     image.stream.size(), grf_max_stream_length);
        return exit_refused;
    }
    if (map.regions.size() > static_cast<size_t>(grf_max_seeds)) {
        std::fprintf(stderr, "grfmake: the picture has %zu regions, more than the %d seeds the game reads\n",
                     map.regions.size(), grf_max_seeds);
        return exit_refused;
    }
    const SchemeChoice choice = choose_schemes(map.regions, outline_pixels, read_screen_colors());
    image.header.palette = choice.palette;
    image.header.cga_mode = choice.cga_mode;
    image.header.cga_background = choice.cga_background;
    // Without `--title` the text is the base name: "SUNSET.GRF" gives "SUNSET".
    image.header.info_text = grf_info_text(o.has_title ? o.title : name.substr(0, name.find('.')));
    // Sums the finished `info_text`, so it has to follow the assignment above. The cast makes a
    // byte such as 0x84 add 132, where a signed char would add -124.
    int info_sum = 0;
    for (char c : image.header.info_text)
        info_sum += static_cast<unsigned char>(c);
    image.header.check_1 = static_cast<uint8_t>(info_sum % grf_check_bound);
    // Seeds are added in region order, which keeps seed i, region i and entry i of each list in
    // `choice` together.
    for (size_t i = 0; i < map.regions.size(); ++i) {
        const Region& r = map.regions[i];
        image.seeds.push_back({static_cast<int16_t>(r.seed_x), static_cast<int16_t>(r.seed_y),
                               choice.color[i], choice.cga_shade[i], choice.mono_pattern[i]});
    }
    // Printed before the self-check, so the report is also there for a picture that is then
    // refused.
    if (o.report) print_report(map, image);

    CheckTally tally;
    if (!self_check(o, map, image, name, &tally)) return exit_refused;
    if (tally.refusals > 0) {
        std::fprintf(stderr, "grfmake: %s not written: %d region faults\n", o.output.c_str(), tally.refusals);
        return exit_refused;
    }
    if (!write_bytes(o.output, grf_file_bytes(image, name))) {
        std::fprintf(stderr, "grfmake: cannot write %s\n", o.output.c_str());
        return exit_refused;
    }
    std::fprintf(stderr, "grfmake: wrote %s as %s: %zu regions, %zu stream bytes, %d warnings\n",
                 o.output.c_str(), name.c_str(), map.regions.size(), image.stream.size(), tally.warnings);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) {
        usage();
        return exit_usage;
    }
    return run(options);
}
