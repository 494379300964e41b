/*
 * Runs the game's graphics start-up on emulated machines to sample their colours and to draw GRF
 * files for checking. Both public functions start a screen afresh, read what they need while it is
 * live, and finish with platform_reset, so neither leaves a screen running. They share global
 * machine and display state, so calls must not overlap.
 */
#include "tools/grfmake/emulated_screens.h"

#include <algorithm>

#include "app/game_reset.h"
#include "app/records/display.h"
#include "app/records/game_state.h"
#include "pictures/grf.h"
#include "pictures/grf_format.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/platform.h"
#include "platform/services/console.h"
#include "platform/services/dos_files.h"

// read_screen_colors picks entries 0, 2 and 4 by position, so reordering this table changes which
// screens it samples.
const CheckScreen check_screens[check_screen_count] = {
    {"VGA 640x350, sixteen colours", Machine::vga, 'V'},       {"EGA 640x350, patterns", Machine::ega, 'F'},
    {"EGA 64K 640x200, sixteen colours", Machine::ega64, 'L'}, {"CGA 640x200, patterns", Machine::cga, 'G'},
    {"CGA 320x200, four colours", Machine::cga, 'C'},
};

namespace {

// Graphics started by the game's own start-up, with the screen's option letter.
void start_screen(const CheckScreen& screen) {
    // The resets clear what an earlier screen left, and the machine options must be in place
    // before init_display starts the graphics.
    platform_reset();
    game_reset();
    machine_options = MachineOptions{};
    machine_options.machine = screen.machine;
    machine_options.speed = DrawSpeed::fast;
    char program[] = "GRFMAKE";
    char letter[] = {screen.letter, '\0'};
    char* argv[] = {program, letter, nullptr};
    init_display(2, argv);
}

PictureColor shown(int index) {
    const Rgb c = video_visible_frame().palette[index];
    return {c.r, c.g, c.b};
}

}  // namespace

ScreenColors read_screen_colors() {
    ScreenColors colors;
    start_screen(check_screens[0]);
    for (int v = 0; v < 64; ++v) {
        // One register is enough: it takes each of the 64 values in turn and the resulting colour
        // is read back.
        setpalette(1, v);
        colors.ega[static_cast<size_t>(v)] = shown(1);
    }
    start_screen(check_screens[2]);
    for (int i = 0; i < 16; ++i)
        setpalette(i, ega_default_palette[i]);
    for (int i = 0; i < 16; ++i)
        colors.ega64_colors[static_cast<size_t>(i)] = shown(i);
    start_screen(check_screens[4]);
    for (int mode = 0; mode < 4; ++mode) {
        setgraphmode(mode);
        // Colour 0 is left out here because it is the background, sampled separately below.
        for (int i = 1; i < 4; ++i)
            colors.cga_palettes[static_cast<size_t>(mode)][static_cast<size_t>(i)] = shown(i);
    }
    for (int background = 0; background < 16; ++background) {
        setpalette(0, background);
        colors.cga_backgrounds[static_cast<size_t>(background)] = shown(0);
    }
    platform_reset();
    return colors;
}

// When the renderer exits, `drawn` and `paper` keep their old values; use them only after true.
bool draw_grf(const CheckScreen& screen, const std::string& directory, const std::string& file_name,
              DrawnScreen* drawn, unsigned* paper) {
    start_screen(screen);
    dos_set_directory(directory);
    try {
        render_grf(credit_line, file_name.c_str(), screen_metrics.bg_color, screen_metrics.fg_color,
                   display_profile.x_scale, display_profile.y_scale, display_profile.color_scheme);
    } catch (const ProgramExit&) {
        platform_reset();
        return false;
    }
    drawn->width = screen_metrics.max_x + 1;
    // Rows stop above picture_area_bottom(), while the width is the whole screen: a max_x of 639
    // gives 640 columns.
    drawn->height = picture_area_bottom();
    drawn->pixels.clear();
    for (int y = 0; y < drawn->height; ++y) {
        for (int x = 0; x < drawn->width; ++x)
            drawn->pixels.push_back(static_cast<uint8_t>(getpixel(x, y)));
    }
    *paper = static_cast<unsigned>(screen_metrics.fg_color);
    // Pixels and metrics are copied out before this reset.
    platform_reset();
    return true;
}
