/*
 * Tests popup_menu and the box geometry from menu_layout. Keys are pushed into the keyboard queue
 * before the menu runs, and it reads them until one chooses or cancels; if the queue runs dry,
 * InputEnded is thrown and the menu stays on the screen for inspection. The result is the chosen
 * row, or 255 when the menu was cancelled or could not open. Pixel copies taken before and after a
 * run show whether the screen was put back, and the trace shows what was drawn.
 */
#include "ui/records/popup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/records/display.h"
#include "failing_allocation.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/services/console.h"
#include "ui_fixture.h"

namespace {
// A key as the queue takes it. The arrows have character 0 and are told apart by their scan code.
struct Key {
    uint8_t character;
    uint8_t scan;
};
constexpr Key up{0, 72};
constexpr Key down{0, 80};
constexpr Key left_arrow{0, 75};
constexpr Key enter{13, 0x1C};
constexpr Key space{32, 0x39};
constexpr Key escape{27, 0x01};
// The scan code is 0, so the menu has just the character to go by. Capital H is character 72 and P
// is 80, the same numbers as the scan codes of up and down.
constexpr Key letter(char c) {
    return Key{static_cast<uint8_t>(c), 0};
}

// ASSERT_TRUE needs a function returning void. A failed push ends this helper but not the test
// that called it.
void push_keys(const std::vector<Key>& keys) {
    for (const Key& key : keys)
        ASSERT_TRUE(keyboard_push(key.character, key.scan));
}

// Nine items, the first ten characters long: the main menu's shape.
const char* const nine_items[] = {"  FIRST   ", "  TWO",   "  THREE", "  FOUR", "  FIVE",
                                  "  SIX",      "  SEVEN", "  EIGHT", "  NINE"};

// Sixteen bars of 40 pixels fill the 640 by 350 screen, and slanted lines cross them. With so
// uneven a picture, an area restored in the wrong place or not at all changes the pixels. It sets
// the colour and fill at its end, so a test wanting others must set them afterwards.
void paint_background() {
    for (int i = 0; i < 16; ++i) {
        setfillstyle(SOLID_FILL, i);
        bar(i * 40, 0, i * 40 + 39, 349);
    }
    for (int y = 0; y < 350; y += 7) {
        setcolor((y / 7) % 16);
        line(0, y, 639, 349 - y);
    }
    setcolor(screen_metrics.fg_color);
    setfillstyle(EMPTY_FILL, screen_metrics.fg_color);
}

uint8_t run_menu(const char* const* items, int8_t* selection, int count) {
    return popup_menu(items, selection, count, screen_metrics.fg_color, screen_metrics.bg_color, 0);
}
}  // namespace

struct LayoutCase {
    const char* name;
    int16_t max_x, max_y;
    int first_len, count;
    int width_chars, left, right, top, bottom;
};

class MenuLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Needs no open screen: the layout is worked out from the screen_metrics values set here.
TEST_P(MenuLayoutTest, BoxFollowsScreenCentreAndFirstItem) {
    const LayoutCase& c = GetParam();
    screen_metrics.max_x = c.max_x;
    screen_metrics.max_y = c.max_y;
    screen_metrics.center_x = static_cast<int16_t>(c.max_x / 2);
    screen_metrics.center_y = static_cast<int16_t>(c.max_y / 2);
    const MenuLayout box = menu_layout(c.first_len, c.count);
    EXPECT_EQ(box.width_chars, c.width_chars);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.right, c.right);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.bottom, c.bottom);
    EXPECT_EQ(box.text_x, c.left + 6);
    EXPECT_EQ(box.text_y, c.top + 6);
    // Eight pixels a character and 15 for the frame: 10 characters give 95, which is 273 to 367.
    EXPECT_EQ(box.right - box.left + 1, 8 * c.width_chars + 15);
    // Ten rows an item and 9 for the frame: 9 items give 99, which is 116 to 214.
    EXPECT_EQ(box.bottom - box.top + 1, 10 * c.count + 9);
}

// The width follows the first item but is at least 8 characters, so a first item of 5 gets the
// same 281 to 359 as one of 8.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuLayoutTest,
    ::testing::Values(LayoutCase{"main_menu_on_640x350", 639, 349, 10, 9, 10, 273, 367, 116, 214},
                      LayoutCase{"seventeen_items_on_200_lines", 639, 199, 9, 17, 9, 277, 363, 1, 179},
                      LayoutCase{"short_first_item_is_widened_to_8", 639, 349, 5, 2, 8, 281, 359, 151, 179},
                      LayoutCase{"quit_menu_on_320_wide", 319, 199, 26, 2, 26, 49, 271, 76, 104},
                      LayoutCase{"one_item", 639, 349, 8, 1, 8, 281, 359, 156, 174}),
    CaseName());

// selection_after is kept apart from result because a cancel returns 255 and puts the entry value
// back, even one out of range: entry 12 of 9 opens on row 0, moves to 1, and is 12 again after
// Esc.
struct KeyCase {
    const char* name;
    int8_t entry;
    int count;
    std::vector<Key> keys;
    uint8_t result;
    int8_t selection_after;
};

class PopupMenuKeys : public UiTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PopupMenuKeys, ResultAndSelection) {
    start_screen();
    const KeyCase& c = GetParam();
    push_keys(c.keys);
    int8_t selection = c.entry;
    EXPECT_EQ(run_menu(nine_items, &selection, c.count), c.result);
    EXPECT_EQ(selection, c.selection_after);
    // An empty queue shows that the menu read as far as the last key and did not return early.
    EXPECT_TRUE(keyboard_empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, PopupMenuKeys,
    ::testing::Values(
        KeyCase{"up_on_first_wraps_to_last", 0, 5, {up, enter}, 4, 4},
        KeyCase{"down_on_last_wraps_to_first", 4, 5, {down, space}, 0, 0},
        KeyCase{"one_item_stays_put", 0, 1, {up, down, up, enter}, 0, 0},
        KeyCase{"space_and_enter_both_choose", 3, 9, {down, space}, 4, 4},
        KeyCase{"escape_after_moving_puts_back_entry", 2, 9, {down, down, down, escape}, 255, 2},
        KeyCase{"entry_out_of_range_opens_on_first", 9, 9, {down, enter}, 1, 1},
        KeyCase{"entry_out_of_range_back_after_cancel", 12, 9, {down, escape}, 255, 12},
        KeyCase{"negative_entry_opens_on_first", -4, 9, {enter}, 0, 0},
        KeyCase{
            "capital_h_and_p_move_like_arrows", 2, 9, {letter('P'), letter('P'), letter('H'), enter}, 3, 3},
        KeyCase{"other_keys_leave_the_bar",
                1,
                9,
                {letter('x'), left_arrow, letter('h'), letter('p'), letter('8'), enter},
                1,
                1}),
    CaseName());

class PopupMenuScreen : public UiTest {};

TEST_F(PopupMenuScreen, ScreenColoursAndFillComeBackAfterChoiceOrCancel) {
    start_screen();
    for (const Key last : {enter, escape}) {
        paint_background();
        // Set after the painting, which leaves its own colour and fill behind. Values the menu has
        // no reason to use show that it puts back what it found.
        setcolor(3);
        setfillstyle(SOLID_FILL, 5);
        const std::vector<uint8_t> before = visible_pixels();
        push_keys({down, down, up, last});
        int8_t selection = 0;
        run_menu(nine_items, &selection, 9);
        EXPECT_EQ(visible_pixels(), before);
        EXPECT_EQ(getcolor(), 3);
        FillSettings fill;
        getfillsettings(&fill);
        EXPECT_EQ(fill.pattern, SOLID_FILL);
        EXPECT_EQ(fill.color, 5);
    }
}

TEST_F(PopupMenuScreen, OpenMenuShowsBoxDoubleBorderAndOneInvertedBar) {
    start_screen();
    paint_background();
    // No key closes the menu. The moves 1, 2, 1 leave row 1 highlighted, and the next read throws
    // with the box still drawn.
    push_keys({down, down, up});
    int8_t selection = 0;
    EXPECT_THROW(run_menu(nine_items, &selection, 9), InputEnded);

    const int fg = screen_metrics.fg_color;
    const int fill = screen_metrics.bg_color;
    // Box 273..367 x 116..214; borders at the edge and two pixels in.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{273, 116}, {367, 214}, {300, 116}, {273, 190}}) {
        EXPECT_EQ(getpixel(x, y), fg) << x << "," << y;
    }
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{275, 118}, {365, 212}, {320, 118}, {365, 150}}) {
        EXPECT_EQ(getpixel(x, y), fg) << x << "," << y;
    }
    // One pixel in from the corner lies between the two borders, and three pixels in lies inside
    // both.
    EXPECT_EQ(getpixel(274, 117), fill);
    EXPECT_EQ(getpixel(276, 119), fill);
    EXPECT_EQ(getpixel(366, 213), fill);
    // The bar spans x 279..361; its right end is past every character, so there the fill shows
    // plain in a normal row and inverted in the highlighted one (item 1, rows 132..140).
    for (int item = 0; item < 9; ++item) {
        // The text starts 6 below the box top, 116 + 6 = 122, and each row is 10 high, so row 1
        // starts at 132.
        const int top = 122 + 10 * item;
        // Inverting flips the four colour bits; the mask drops the higher bits that ~ sets. A fill
        // of 1 would become 14.
        const unsigned expected =
            item == 1 ? static_cast<unsigned>(~fill & 0x0F) : static_cast<unsigned>(fill);
        EXPECT_EQ(getpixel(361, top), expected) << "item " << item;
        EXPECT_EQ(getpixel(361, top + 8), expected) << "item " << item;
        // One pixel beyond the bar's right end, where even the highlighted row keeps the plain
        // fill.
        EXPECT_EQ(getpixel(362, top), static_cast<unsigned>(fill)) << "item " << item;
    }
    // Rows 131 and 141 are just above and below the bar of row 1, so a bar one row too tall fails
    // here.
    EXPECT_EQ(getpixel(361, 131), static_cast<unsigned>(fill));
    EXPECT_EQ(getpixel(361, 141), static_cast<unsigned>(fill));
}

TEST_F(PopupMenuScreen, TraceShowsItemsAsDrawnEachNewHighlightAndResult) {
    start_screen();
    const char* const items[] = {"  ONE   ", "  A FAR TOO LONG ITEM", " three"};
    push_keys({letter('z'), down, up, up, up, enter});
    int8_t selection = 1;
    EXPECT_EQ(run_menu(items, &selection, 3), 2);

    const std::vector<TraceRecord> menus = trace_.of("menu");
    std::vector<int> highlights;
    for (const TraceRecord& menu : menus) {
        // The first item is 8 characters long and sets the width, so the second is cut to 8 and
        // the shorter third stays as it is.
        EXPECT_EQ(menu.strs("items"), (std::vector<std::string>{"  ONE   ", "  A FAR ", " three"}));
        highlights.push_back(static_cast<int>(menu.num("selection")));
    }
    // The menu opens on 1, z adds no record, down gives 2, two ups give 1 and 0, and the third
    // wraps to 2.
    EXPECT_EQ(highlights, (std::vector<int>{1, 2, 1, 0, 2}));
    const std::vector<TraceRecord> results = trace_.of("menu_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].num("result"), 2);
}

TEST_F(PopupMenuScreen, OverlongItemsStayInsideTheRestoredBox) {
    start_screen();
    paint_background();
    const std::vector<uint8_t> before = visible_pixels();
    // The first item has 5 characters, so the box is 8 wide. Text drawn past it would lie outside
    // the saved area and remain on the screen.
    const char* const items[] = {"  ONE", "  A FAR TOO LONG ITEM FOR THIS BOX"};
    push_keys({down, enter});
    int8_t selection = 0;
    EXPECT_EQ(run_menu(items, &selection, 2), 1);
    EXPECT_EQ(visible_pixels(), before);
}

TEST_F(PopupMenuScreen, WithoutMemoryTheMenuDoesNotOpen) {
    start_screen();
    const int status_top = screen_metrics.max_y - screen_metrics.text_h - 4;
    // With 0 the first nothrow allocation fails; with 1 the first succeeds and the second fails,
    // so giving up halfway is covered too.
    for (int succeed_first : {0, 1}) {
        SCOPED_TRACE(succeed_first);
        paint_background();
        const std::vector<uint8_t> before = visible_pixels();
        push_keys({letter('k')});  // the acknowledgement of the message
        int8_t selection = 3;
        uint8_t result = 0;
        {
            // The object lives just for this call; its destructor lets allocations succeed again
            // before the checks.
            FailingAllocations failing(succeed_first);
            result = run_menu(nine_items, &selection, 9);
        }
        EXPECT_EQ(result, 255);
        EXPECT_EQ(selection, 3);
        EXPECT_TRUE(keyboard_empty());
        const std::vector<uint8_t> after = visible_pixels();
        // The copy has 640 entries a row, so this counts the pixels above the status line. The
        // rows below are left out because the message is drawn there.
        const size_t above_status = static_cast<size_t>(status_top) * 640;
        EXPECT_TRUE(
            std::equal(before.begin(), before.begin() + static_cast<long>(above_status), after.begin()));
        EXPECT_EQ(trace_.statuses().back(), "OUT OF MEMORY FOR MENU:PRESS ANY KEY");
        // The menu gives up before drawing any item, so no menu record exists.
        EXPECT_TRUE(trace_.of("menu").empty());
    }
}

TEST_F(PopupMenuScreen, BoxTooWideToSaveDoesNotOpen) {
    start_screen();
    paint_background();
    const std::vector<uint8_t> before = visible_pixels();
    // The width is 8 * 600 + 15. The string has to outlive the call, because items holds just a
    // pointer to its text.
    const std::string wide(600, 'W');  // a box of 4815 pixels: wider than any saved image
    const char* const items[] = {wide.c_str(), "  TWO"};
    push_keys({letter('k')});
    int8_t selection = 1;
    // No allocation is made to fail here, yet the outcome is the same as without memory: 255, the
    // selection kept, and the same message.
    EXPECT_EQ(run_menu(items, &selection, 2), 255);
    EXPECT_EQ(selection, 1);
    const std::vector<uint8_t> after = visible_pixels();
    const size_t above_status = static_cast<size_t>(screen_metrics.max_y - screen_metrics.text_h - 4) * 640;
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<long>(above_status), after.begin()));
    EXPECT_EQ(trace_.statuses().back(), "OUT OF MEMORY FOR MENU:PRESS ANY KEY");
}
