#include <algorithm>
#include <cstring>
#include <memory>

#include "app/records/display.h"
#include "pictures/grf.h"
#include "pictures/grf_format.h"
#include "pictures/grf_regions.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "platform/services/dos_files.h"
#include "ui/records/status_line.h"

namespace {

struct CloseDosFile {
    void operator()(DosFile* file) const { dos_close(file); }
};
using OpenFile = std::unique_ptr<DosFile, CloseDosFile>;

// The header fields the renderer keeps, as read: a field read past the end of the file is -1.
struct GrfHeader {
    int stream_length;
    int start_x;
    int start_y;
    int width;
    int height;
    int check_1, check_2, check_3, check_4;
};

// One pass over the file: every read comes through here, so the end of the file reads the same way
// everywhere and the failed checks are counted in one place.
struct GrfReader {
    DosFile* file;
    int check_count;
    int byte() { return dos_getc(file); }
    // A word with a byte past the end reads as -1.
    int word() {
        const int low = byte();
        const int high = byte();
        if (low < 0 || high < 0) return -1;
        return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    }
    void skip(int count) {
        for (int i = 0; i < count; ++i)
            byte();
    }
    void check(bool passed) {
        if (!passed) ++check_count;
    }
};

int name_char(const char* path, size_t index) {
    return index < std::strlen(path) ? static_cast<unsigned char>(path[index]) : 0;
}

// Reads the 64-byte header field by field, acting on the palette and mode fields as they arrive.
GrfHeader read_header(GrfReader& in, const char* path, uint8_t color_scheme) {
    GrfHeader h{};
    h.stream_length = in.word();
    in.skip(2);
    h.start_x = in.word();
    h.start_y = in.word();
    in.check(in.word() > grf_guard_value_1);
    in.check(in.word() < grf_guard_value_1);
    in.skip(1);
    const int background = in.byte();
    if (color_scheme == 0) setbkcolor(background);
    in.check(in.word() > grf_guard_value_2);
    in.check(in.word() < grf_guard_value_2);
    h.width = in.word();
    h.height = in.word();
    for (int entry = 0; entry < grf_palette_size; ++entry) {
        const int value = in.byte();
        if (color_scheme != 0) continue;
        setpalette(entry, display_profile.graph_driver == EGA64 ? ega_default_palette[entry] : value);
    }
    // Only the four-colour modes 0-3 keep the 320 x 200 screen the picture is drawn for.
    const int cga_mode = in.byte();
    if (color_scheme == 2 && cga_mode >= CGAC0 && cga_mode <= CGAC3) setgraphmode(cga_mode);
    const int cga_background = in.byte();
    if (color_scheme == 2) setpalette(0, cga_background);
    for (int i = 0; i < grf_info_text_size; ++i) {
        const int c = in.byte();
        in.check(c >= grf_info_first && c <= grf_info_last);
    }
    h.check_1 = in.byte();
    in.skip(1);
    h.check_2 = in.byte();
    in.skip(1);
    h.check_3 = in.byte();
    in.skip(1);
    h.check_4 = in.byte();
    in.skip(3);
    const int length = static_cast<int>(std::strlen(path));
    in.check(h.check_2 == (length + h.check_1) % grf_check_modulus);
    in.check(h.check_3 == (name_char(path, 0) + h.check_2) % grf_check_modulus);
    in.check(h.check_4 == (name_char(path, 1) + h.check_3) % grf_check_modulus);
    return h;
}

// The check bytes that stand before stream byte k; a copy read past the end never matches.
void take_stream_checks(GrfReader& in, const GrfHeader& h, int k) {
    if (k >= grf_check_bound) return;
    const int positions[4] = {h.check_1, grf_check_position_2, grf_check_position_3, grf_check_position_4};
    const int values[4] = {h.check_1, h.check_2, h.check_3, h.check_4};
    for (int i = 0; i < 4; ++i) {
        if (positions[i] != k) continue;
        const int copy = in.byte();
        in.check(copy >= 0 && copy == values[i]);
    }
}

// A stream byte past the end reads as paper.
int stream_byte(GrfReader& in) {
    const int b = in.byte();
    return b < 0 ? grf_paper_byte : b;
}

// A picture point that lands off the screen is not handed to the graphics library at all: it
// would change nothing there and only cost drawing time.
struct Plotter {
    int ink_color;
    int x_scale;
    int y_scale;
    int max_x;
    int max_y;
    GrfRegions* regions;
    void plot(int x, int y) const {
        const int sx = x / x_scale;
        const int sy = y / y_scale;
        if (sx < 0 || sy < 0 || sx > max_x || sy > max_y) return;
        regions->ink(sx, sy);
        if (x_scale == 1 && y_scale == 1) {
            putpixel(sx, sy, ink_color);
        } else if (getpixel(sx, sy) != static_cast<unsigned>(ink_color)) {
            putpixel(sx, sy, ink_color);
        }
    }
};

// Coordinates are kept in int: a hostile stream moves x by at most 504 per item and y by one, so
// neither can overflow within 32767 items.
void decode_outline(GrfReader& in, const GrfHeader& h, int height, const Plotter& plotter) {
    int x = h.start_x;
    int y = h.start_y;
    int k = 0;
    while (k < h.stream_length) {
        take_stream_checks(in, h, k);
        int b = stream_byte(in);
        ++k;
        int count = 1;
        if (b >= grf_run_marker) {
            count = b & grf_run_count_mask;
            take_stream_checks(in, h, k);
            b = stream_byte(in);
            ++k;
        }
        if (b == grf_paper_byte) {
            x += 8 * count;
        } else {
            for (int repeat = 0; repeat < count; ++repeat) {
                for (int bit = 7; bit >= 0; --bit) {
                    if ((b >> bit & 1) == 0 && x < h.width && y < height) plotter.plot(x, y);
                    ++x;
                }
            }
        }
        if (x > h.width) {
            x = 0;
            ++y;
        }
    }
}

constexpr int solid_pattern = grf_pattern_count - 1;

// The fill of one seed. Tables are indexed by file bytes: a value past a table's end takes its
// last entry.
SeedFill fill_of(const FillSeed& seed, int paper_color, uint8_t color_scheme) {
    const int cga_shade = std::min<int>(seed.cga_shade, grf_shade_count - 1);
    if (color_scheme == 0) return {solid_pattern, seed.color};
    if (color_scheme == 1) return {std::min<int>(seed.mono_pattern, solid_pattern), paper_color};
    return {cga_fill_pattern[cga_shade], cga_fill_color[cga_shade]};
}

void set_seed_fill(const SeedFill& fill, uint8_t color_scheme) {
    if (color_scheme == 0) {
        setfillstyle(SOLID_FILL, fill.color);
        return;
    }
    if (color_scheme == 2) setfillstyle(SOLID_FILL, 0);
    setfillpattern(fill_patterns[fill.pattern], fill.color);
}

// Seeds up to the first incomplete record, grf_max_seeds at most, each held in the one record while
// it is filled.
void fill_seeds(GrfReader& in, int paper_color, int x_scale, int y_scale, uint8_t color_scheme,
                GrfRegions& regions) {
    uint8_t record[grf_seed_size];
    FillSeed seed;
    for (int count = 0; count < grf_max_seeds && dos_read(record, sizeof record, in.file) == sizeof record;
         ++count) {
        seed.x = static_cast<int16_t>(static_cast<uint16_t>(record[0] | record[1] << 8));
        seed.y = static_cast<int16_t>(static_cast<uint16_t>(record[2] | record[3] << 8));
        seed.color = record[4];
        seed.cga_shade = record[5];
        seed.mono_pattern = record[6];
        const SeedFill fill = fill_of(seed, paper_color, color_scheme);
        set_seed_fill(fill, color_scheme);
        const int sx = seed.x / x_scale;
        const int sy = seed.y / y_scale;
        if (sx < 0 || sy < 0 || sx > getmaxx() || sy > getmaxy()) continue;
        const bool leaves_border = fill.pattern != solid_pattern || (fill.color & getmaxcolor()) == 0;
        if (!regions.take(sx, sy, fill, leaves_border)) continue;
        floodfill(sx, sy, 0);
    }
}

}  // namespace

void render_grf(const char* status_text, const char* path, int ink_color, int paper_color, int x_scale,
                int y_scale, uint8_t color_scheme) {
    OpenFile file(path ? dos_open(path) : nullptr);
    if (!file) fatal_exit(fatal_input_file);
    if (x_scale < 1) x_scale = 1;
    if (y_scale < 1) y_scale = 1;
    GrfReader in{file.get(), 0};
    const GrfHeader header = read_header(in, path, color_scheme);

    const int area_bottom = picture_area_bottom();
    const int height = area_bottom < header.height ? grf_short_screen_height : header.height;

    setfillstyle(SOLID_FILL, paper_color);
    bar(0, 0, screen_metrics.max_x, area_bottom);
    setfillstyle(EMPTY_FILL, 0);
    status_message(status_text);
    setcolor(ink_color);
    rectangle(0, 0, screen_metrics.max_x, screen_metrics.max_y - 12);
    setcolor(paper_color);

    // The fills stop at colour 0: the frame and outline are that border when the ink is colour 0
    // and the paper is not.
    GrfRegions regions;
    const int max_color = getmaxcolor();
    regions.start(getmaxx() + 1, getmaxy() + 1, screen_metrics.max_x, screen_metrics.max_y - 12,
                  (ink_color & max_color) == 0 && (paper_color & max_color) != 0);
    decode_outline(in, header, height, Plotter{ink_color, x_scale, y_scale, getmaxx(), getmaxy(), &regions});
    fill_seeds(in, paper_color, x_scale, y_scale, color_scheme, regions);
    TraceEvent("picture").field("path", path).field("kind", "grf");

    setfillstyle(EMPTY_FILL, ink_color);
    file.reset();
    if (in.check_count != 0) fatal_exit(fatal_grf_input_file);
}
