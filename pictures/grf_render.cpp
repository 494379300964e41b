#include <algorithm>
#include <cstring>
#include <memory>

#include "app/display.h"
#include "pictures/grf.h"
#include "pictures/grf_format.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/trace.h"
#include "ui/status_line.h"

namespace {

struct CloseDosFile {
    void operator()(DosFile* file) const { dos_close(file); }
};
using OpenFile = std::unique_ptr<DosFile, CloseDosFile>;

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

struct HeaderChecks {
    int check_1, check_2, check_3, check_4;
};

int name_char(const char* path, size_t index) {
    return index < std::strlen(path) ? static_cast<unsigned char>(path[index]) : 0;
}

// Reads the 64-byte header, acting on the palette and mode fields as they arrive.
HeaderChecks read_header(GrfReader& in, const char* path, uint8_t color_scheme, int* stream_length,
                         int* start_x, int* start_y, int* width, int* height) {
    *stream_length = in.word();
    in.skip(2);
    *start_x = in.word();
    *start_y = in.word();
    in.check(in.word() > grf_guard_value_1);
    in.check(in.word() < grf_guard_value_1);
    in.skip(1);
    const int background = in.byte();
    if (color_scheme == 0) setbkcolor(background);
    in.check(in.word() > grf_guard_value_2);
    in.check(in.word() < grf_guard_value_2);
    *width = in.word();
    *height = in.word();
    for (int entry = 0; entry < grf_palette_size; ++entry) {
        const int value = in.byte();
        if (color_scheme != 0) continue;
        setpalette(entry, display_profile.graph_driver == EGA64 ? ega_default_palette[entry] : value);
    }
    const int cga_mode = in.byte();
    if (color_scheme == 2) setgraphmode(cga_mode);
    const int cga_background = in.byte();
    if (color_scheme == 2) setpalette(0, cga_background);
    for (int i = 0; i < grf_info_text_size; ++i) {
        const int c = in.byte();
        in.check(c >= grf_info_first && c <= grf_info_last);
    }
    HeaderChecks checks{};
    checks.check_1 = in.byte();
    in.skip(1);
    checks.check_2 = in.byte();
    in.skip(1);
    checks.check_3 = in.byte();
    in.skip(1);
    checks.check_4 = in.byte();
    in.skip(3);
    const int length = static_cast<int>(std::strlen(path));
    in.check(checks.check_2 == (length + checks.check_1) % grf_check_modulus);
    in.check(checks.check_3 == (name_char(path, 0) + checks.check_2) % grf_check_modulus);
    in.check(checks.check_4 == (name_char(path, 1) + checks.check_3) % grf_check_modulus);
    return checks;
}

// The check bytes that stand before stream byte k; a copy read past the end never matches.
void take_stream_checks(GrfReader& in, const HeaderChecks& checks, int k) {
    if (k >= grf_check_bound) return;
    const int positions[4] = {checks.check_1, grf_check_position_2, grf_check_position_3,
                              grf_check_position_4};
    const int values[4] = {checks.check_1, checks.check_2, checks.check_3, checks.check_4};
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

struct Plotter {
    int ink_color;
    int x_scale;
    int y_scale;
    void plot(int x, int y) const {
        if (x_scale == 1 && y_scale == 1) {
            putpixel(x, y, ink_color);
            return;
        }
        const int sx = x / x_scale;
        const int sy = y / y_scale;
        if (getpixel(sx, sy) != static_cast<unsigned>(ink_color)) putpixel(sx, sy, ink_color);
    }
};

// Coordinates are kept in int: a hostile stream moves x by at most 504 per item and y by one, so
// neither can overflow within 32767 items.
void decode_outline(GrfReader& in, const HeaderChecks& checks, int stream_length, int start_x, int start_y,
                    int width, int height, const Plotter& plotter) {
    int x = start_x;
    int y = start_y;
    int k = 0;
    while (k < stream_length) {
        take_stream_checks(in, checks, k);
        int b = stream_byte(in);
        ++k;
        int count = 1;
        if (b >= grf_run_marker) {
            count = b & grf_run_count_mask;
            take_stream_checks(in, checks, k);
            b = stream_byte(in);
            ++k;
        }
        if (b == grf_paper_byte) {
            x += 8 * count;
        } else {
            for (int repeat = 0; repeat < count; ++repeat) {
                for (int bit = 7; bit >= 0; --bit) {
                    if ((b >> bit & 1) == 0 && x < width && y < height) plotter.plot(x, y);
                    ++x;
                }
            }
        }
        if (x > width) {
            x = 0;
            ++y;
        }
    }
}

// Tables are indexed by file bytes: a value past a table's end takes its last entry.
void set_seed_fill(const uint8_t* seed, int paper_color, uint8_t color_scheme) {
    const int mono_pattern = std::min<int>(seed[6], grf_pattern_count - 1);
    const int cga_shade = std::min<int>(seed[5], grf_shade_count - 1);
    if (color_scheme == 0) {
        setfillstyle(SOLID_FILL, seed[4]);
    } else if (color_scheme == 1) {
        setfillpattern(fill_patterns[mono_pattern], paper_color);
    } else {
        setfillstyle(SOLID_FILL, 0);
        setfillpattern(fill_patterns[cga_fill_pattern[cga_shade]], cga_fill_color[cga_shade]);
    }
}

int seed_word(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

void fill_seeds(GrfReader& in, int paper_color, int x_scale, int y_scale, uint8_t color_scheme) {
    uint8_t seed[grf_seed_size];
    while (dos_read(seed, sizeof seed, in.file) == sizeof seed) {
        set_seed_fill(seed, paper_color, color_scheme);
        const int sx = seed_word(seed) / x_scale;
        const int sy = seed_word(seed + 2) / y_scale;
        if (sx < 0 || sy < 0 || sx > getmaxx() || sy > getmaxy()) continue;
        floodfill(sx, sy, 0);
    }
}

}  // namespace

void render_grf(const char* status_text, const char* path, int ink_color, int paper_color, int x_scale,
                int y_scale, uint8_t color_scheme) {
    OpenFile file(path ? dos_open(path) : nullptr);
    if (!file) fatal_exit(2);
    if (x_scale < 1) x_scale = 1;
    if (y_scale < 1) y_scale = 1;
    GrfReader in{file.get(), 0};

    int stream_length = 0, start_x = 0, start_y = 0, width = 0, height = 0;
    const HeaderChecks checks =
        read_header(in, path, color_scheme, &stream_length, &start_x, &start_y, &width, &height);

    const int area_bottom = screen_metrics.max_y - 11;
    if (area_bottom < height) height = grf_short_screen_height;

    setfillstyle(SOLID_FILL, paper_color);
    bar(0, 0, screen_metrics.max_x, area_bottom);
    setfillstyle(EMPTY_FILL, 0);
    status_message(status_text);
    setcolor(ink_color);
    rectangle(0, 0, screen_metrics.max_x, screen_metrics.max_y - 12);
    setcolor(paper_color);

    decode_outline(in, checks, stream_length, start_x, start_y, width, height,
                   Plotter{ink_color, x_scale, y_scale});
    fill_seeds(in, paper_color, x_scale, y_scale, color_scheme);
    TraceEvent("picture").field("path", path).field("kind", "grf");

    setfillstyle(EMPTY_FILL, ink_color);
    file.reset();
    if (in.check_count != 0) fatal_exit(3);
}
