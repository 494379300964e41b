#include "ui/title_screen.h"

#include <algorithm>
#include <cstdint>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "platform/graphics/graphics.h"
#include "sound/tune_loops.h"
#include "ui/records/status_line.h"

namespace {
// The EGA's palette registers as the adapter starts them.
constexpr int ega_default_palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr int animation_passes = 10;
constexpr int underline_chars = 12;

// How to play is told for the mode the game starts in: with the mouse on, the menus and the start
// prompt take no keys, so telling only the keys would send the player the wrong way.
constexpr TitleCredits mouse_credits = {
    "Swap two tiles at a time until the",     "picture is whole again: the fewer",
    "moves and peeks, the better the grade.", "Left button selects, right button",
    "opens the menu, middle button peeks;",   "the menus follow the pointer.",
    "Pictures by Tessaro's own tools, tunes", "for the PC speaker's music player.",
};
constexpr TitleCredits key_credits = {
    "Swap two tiles at a time until the",     "picture is whole again: the fewer",
    "moves and peeks, the better the grade.", "Arrows move, Space selects, V peeks,",
    "Esc opens the menu; in the menus the",   "arrows choose and Enter picks.",
    "Pictures by Tessaro's own tools, tunes", "for the PC speaker's music player.",
};

const char* const notice_line = "Runs on an emulated PC of its own";
const char* const press_a_key = "PRESS A KEY";

struct TitleLook {
    int accent;  // shadow, fan, credits and prompt
    int face;    // the title's letters
    bool shadow;
};

TitleLook look_of_scheme(uint8_t scheme) {
    if (scheme == 0) return {62, 57, true};
    if (scheme == 2) return {2, 1, true};
    // With a single colour the shadow would merge into the letters, so it is left out.
    return {screen_metrics.fg_color, screen_metrics.fg_color, false};
}

// Fan endpoints along the bottom of the picture area: x = 0, then every max_x / 16 pixels.
template <class Visit>
void for_each_fan_end(Visit visit) {
    const int step = std::max(screen_metrics.max_x / 16, 1);
    for (int x = 0; x < screen_metrics.max_x; x += step)
        visit(x, picture_area_bottom());
}
}  // namespace

const TitleCredits& title_credits(uint8_t mouse_on) {
    return mouse_on == 1 ? mouse_credits : key_credits;
}

void title_screen() {
    const ScreenMetrics& m = screen_metrics;
    const TitleLook look = look_of_scheme(display_profile.color_scheme);
    const int size = display_profile.x_scale == 2 ? 2 : 4;
    const int shadow_offset = display_profile.x_scale == 2 ? 1 : 3;
    if (display_profile.color_scheme == 0) {
        for (int entry = 0; entry < std::min<int>(m.color_count, 16); ++entry)
            setpalette(entry, ega_default_palette[entry]);
    }
    cleardevice();

    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    const int hub_x = m.center_x;
    const int hub_y = m.center_y + m.text_h * size;
    setcolor(look.accent);
    if (look.shadow) outtextxy(m.center_x + shadow_offset, m.center_y + shadow_offset, title_text);
    for_each_fan_end([&](int x, int y) { line(hub_x, hub_y, x, y); });
    setcolor(look.face);
    outtextxy(m.center_x, m.center_y, title_text);

    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(look.accent);
    int x = m.center_x;
    int y = m.text_h;
    draw_text_line(CENTER_TEXT, &x, &y, "%s", credit_line);
    for (const char* credit : title_credits(game_settings.mouse_on))
        draw_text_line(CENTER_TEXT, &x, &y, "%s", credit);
    status_message(notice_line);

    int prompt_x = 2;
    int underline_y = m.center_y + 2 * m.text_h * size;
    draw_text_line(LEFT_TEXT, &prompt_x, &underline_y, "%s", press_a_key);

    // Every step repaints the underline and one fan line in the display's next colour.
    const int colours = std::max<int>(m.color_count, 1);
    int colour = 0;
    for (int pass = 0; pass < animation_passes; ++pass) {
        for_each_fan_end([&](int end_x, int end_y) {
            colour = (colour + 1) % colours;
            setcolor(colour);
            line(2, underline_y, underline_chars * m.char_w, underline_y);
            line(hub_x, hub_y, end_x, end_y);
        });
    }

    title_tune_loop();

    setcolor(m.fg_color);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}
