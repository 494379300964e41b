// The title screen: colours by scheme, the shadowed title, the fan and its animation, the credits,
// and the tune that ends it.
#include "ui/title_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/machine.h"
#include "ui/records/status_line.h"
#include "ui_fixture.h"

namespace {

struct Screen {
    const char* name;
    Machine machine;  // the adapter the PC has
    const GraphicsDriverImage* driver_image;
    int driver, mode;
    int16_t x_scale;
    uint8_t scheme;
    int face, shadow;  // colours of the title's face and of its shadow; -1: no shadow
    int offset;        // the shadow's offset, right and down
    int size;          // the title's character size
};

const Screen screens[] = {
    {"vga_sixteen_colours", Machine::vga, &ega_vga_driver, VGA, VGAMED, 1, 0, 9, 14, 3, 4},
    {"ega_monochrome_fills", Machine::ega, &ega_vga_driver, EGA, EGAHI, 1, 1, 15, -1, 0, 4},
    {"cga_two_colours", Machine::cga, &cga_driver, CGA, CGAHI, 1, 1, 1, -1, 0, 4},
    {"cga_four_colours", Machine::cga, &cga_driver, CGA, CGAC3, 2, 2, 1, 2, 1, 2},
    {"hercules", Machine::herc, &herc_driver, HERCMONO, HERCMONOHI, 1, 1, 1, -1, 0, 4},
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class TitleScreenTest : public UiTest {
  protected:
    void start(const Screen& s) {
        machine_options.machine = s.machine;
        registerdriver(s.driver_image);
        int driver = s.driver;
        int mode = s.mode;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
        measure_screen();
        display_profile.graph_driver = static_cast<int16_t>(s.driver);
        display_profile.graph_mode = static_cast<int16_t>(s.mode);
        display_profile.x_scale = s.x_scale;
        display_profile.y_scale = 1;
        display_profile.color_scheme = s.scheme;
    }

    static unsigned pixel(int x, int y) { return getpixel(x, y); }

    // Fan endpoints: x = 0, then every max_x / 16 pixels below max_x, on the picture's bottom row.
    static std::vector<std::pair<int, int>> fan_ends() {
        std::vector<std::pair<int, int>> ends;
        for (int x = 0; x < screen_metrics.max_x; x += screen_metrics.max_x / 16)
            ends.push_back({x, picture_area_bottom()});
        return ends;
    }

    std::vector<int> played() const {
        std::vector<int> out;
        for (const TraceRecord& r : trace_.of("play")) {
            EXPECT_EQ(r.str("tune"), "title");
            out.push_back(static_cast<int>(r.num("index")));
        }
        return out;
    }
};

class TitleScreenOnEachScheme : public TitleScreenTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(TitleScreenOnEachScheme, TitleFanCreditsAndAnimationTakeTheSchemesColours) {
    const Screen& s = GetParam();
    start(s);
    const ScreenMetrics& m = screen_metrics;
    const int accent = s.scheme == 0 ? 14 : s.scheme == 2 ? 2 : m.fg_color;
    play({any_key()});
    title_screen();

    // The title: its face, and a shadow that is the face moved by the offset.
    const int top = m.center_y;
    const int bottom = m.center_y + m.text_h * s.size - 1;
    int face = 0, shadow = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x <= m.max_x; ++x) {
            const unsigned p = pixel(x, y);
            if (p == 0) continue;
            if (static_cast<int>(p) == s.face) {
                ++face;
                if (s.shadow >= 0) {
                    const unsigned below = pixel(x + s.offset, y + s.offset);
                    ASSERT_TRUE(static_cast<int>(below) == s.face || static_cast<int>(below) == s.shadow)
                        << x << "," << y;
                }
            } else {
                ASSERT_EQ(static_cast<int>(p), s.shadow) << x << "," << y;
                ++shadow;
                ASSERT_EQ(static_cast<int>(pixel(x - s.offset, y - s.offset)), s.face) << x << "," << y;
            }
        }
    }
    // Ten letters at the title's size: lit cells of S x S pixels, down to the letters' lower half.
    EXPECT_GT(face, 10 * 12 * s.size * s.size);
    EXPECT_EQ(shadow > 0, s.shadow >= 0);
    int lower_half = 0;
    for (int x = 0; x <= m.max_x; ++x)
        lower_half += static_cast<int>(pixel(x, top + 5 * s.size)) == s.face;
    EXPECT_GT(lower_half, 10 * s.size);

    // The last of the ten passes leaves fan line i in colour (153 + i + 1) mod the colour count,
    // and the underline in the colour of the 170th step.
    const std::vector<std::pair<int, int>> ends = fan_ends();
    ASSERT_EQ(ends.size(), 17u);
    for (size_t i = 0; i < ends.size(); ++i) {
        EXPECT_EQ(static_cast<int>(pixel(ends[i].first, ends[i].second)),
                  static_cast<int>(154 + i) % m.color_count)
            << "fan line " << i;
    }
    const int prompt_y = m.center_y + 2 * m.text_h * s.size;
    const int underline_y = prompt_y + m.text_h + 2;
    for (int x = 2; x <= 12 * m.char_w; ++x)
        ASSERT_EQ(static_cast<int>(pixel(x, underline_y)), 170 % m.color_count) << x;

    // Credits and prompt in the accent colour.
    std::set<unsigned> credit_colours, prompt_colours;
    for (int y = m.text_h; y < m.text_h + 9 * (m.text_h + 2); ++y) {
        for (int x = 0; x <= m.max_x; ++x)
            credit_colours.insert(pixel(x, y));
    }
    for (int y = prompt_y; y < prompt_y + m.text_h; ++y) {
        for (int x = 0; x < 12 * m.char_w; ++x)
            prompt_colours.insert(pixel(x, y));
    }
    const std::set<unsigned> accent_only = {0u, static_cast<unsigned>(accent)};
    EXPECT_EQ(credit_colours, accent_only);
    EXPECT_EQ(prompt_colours, accent_only);

    // The notice on the status line, then the tune, stopped by the key after its first string.
    const std::vector<std::string> statuses = trace_.statuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_LE(statuses[0].size(), 38u) << "fits a 320-pixel status line";
    EXPECT_EQ(played(), std::vector<int>{0});
    EXPECT_TRUE(keyboard_empty());
    EXPECT_EQ(getcolor(), m.fg_color);
    EXPECT_EQ(textheight("H"), 8);
}

INSTANTIATE_TEST_SUITE_P(Schemes, TitleScreenOnEachScheme, ::testing::ValuesIn(screens), CaseName());

TEST_F(TitleScreenTest, SchemeZeroSetsTheEgaDefaultPaletteAndMonochromeFillsDrawTheSameFace) {
    start(screens[0]);
    const VideoFrame fresh = video_visible_frame();
    std::vector<Rgb> expected(fresh.palette, fresh.palette + 16);
    for (int entry = 0; entry < 16; ++entry)
        setpalette(entry, 63 - entry);
    play({any_key()});
    title_screen();
    const VideoFrame after = video_visible_frame();
    for (int entry = 0; entry < 16; ++entry) {
        EXPECT_EQ(after.palette[entry].r, expected[entry].r) << entry;
        EXPECT_EQ(after.palette[entry].g, expected[entry].g) << entry;
        EXPECT_EQ(after.palette[entry].b, expected[entry].b) << entry;
    }
    std::set<std::pair<int, int>> face_in_colour;
    for (int y = screen_metrics.center_y; y < screen_metrics.center_y + 32; ++y) {
        for (int x = 0; x <= screen_metrics.max_x; ++x) {
            if (pixel(x, y) == 9) face_in_colour.insert({x, y});
        }
    }

    // The monochrome-fill profile of the same EGA screen draws the face alone, in the same place.
    TearDown();
    SetUp();
    start(screens[1]);
    play({any_key()});
    title_screen();
    std::set<std::pair<int, int>> face_alone;
    for (int y = screen_metrics.center_y; y < screen_metrics.center_y + 32; ++y) {
        for (int x = 0; x <= screen_metrics.max_x; ++x) {
            if (pixel(x, y) != 0) face_alone.insert({x, y});
        }
    }
    EXPECT_EQ(face_alone, face_in_colour);
}

TEST_F(TitleScreenTest, KeyPressedDuringTheAnimationEndsTheTuneAfterItsFirstStringAndIsThrownAway) {
    start(screens[0]);
    keyboard_push('k', 0x25);
    // The player has no steps: had the tune asked the host for input, the run would have ended.
    title_screen();
    EXPECT_EQ(played(), std::vector<int>{0});
    EXPECT_TRUE(keyboard_empty());
    // The first string only sets octave and tempo; the screen ends 500 ms after it.
    EXPECT_EQ(clock_ms() - trace_.of("play").at(0).t, 500);
}

}  // namespace

struct CreditsCase {
    const char* name;
    uint8_t mouse_on;
    std::vector<std::string> told;      // words of the mode the game starts in
    std::vector<std::string> not_told;  // words of the other mode, which does nothing there
};

class TitleCreditsByMode : public TitleScreenTest, public ::testing::WithParamInterface<CreditsCase> {};

// The credits tell how to play in the mode the game starts in, and the title draws those lines.
TEST_P(TitleCreditsByMode, TellTheModeTheGameStartsInAndAreTheLinesDrawn) {
    const CreditsCase& c = GetParam();
    std::string text;
    for (const char* line : title_credits(c.mouse_on)) {
        EXPECT_LE(std::strlen(line), 39u) << line;
        text += std::string(line) + " ";
    }
    for (const std::string& word : c.told)
        EXPECT_NE(text.find(word), std::string::npos) << word;
    for (const std::string& word : c.not_told)
        EXPECT_EQ(text.find(word), std::string::npos) << word;

    start(screens[0]);
    game_settings.mouse_on = c.mouse_on;
    play({any_key()});
    title_screen();
    const ScreenMetrics& m = screen_metrics;
    const int top = 2 * m.text_h + 2;  // below the heading
    const int bottom = top + 8 * (m.text_h + 2);
    auto credit_rows = [&] {
        std::vector<bool> lit;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x <= m.max_x; ++x)
                lit.push_back(pixel(x, y) != 0);
        return lit;
    };
    const std::vector<bool> drawn = credit_rows();
    cleardevice();
    settextjustify(CENTER_TEXT, TOP_TEXT);
    int x = m.center_x;
    int y = m.text_h;
    draw_text_line(CENTER_TEXT, &x, &y, "%s", credit_line);
    for (const char* line : title_credits(c.mouse_on))
        draw_text_line(CENTER_TEXT, &x, &y, "%s", line);
    EXPECT_EQ(drawn, credit_rows());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TitleCreditsByMode,
    ::testing::Values(CreditsCase{"mouse",
                                  1,
                                  {"Left button", "right button", "middle button", "pointer"},
                                  {"Arrows", "Space", "Esc", "Enter"}},
                      CreditsCase{
                          "keys", 0, {"Arrows", "Space", "V peeks", "Esc", "Enter"}, {"button", "pointer"}}),
    CaseName());
