/*
 * Opens a framed list over the screen, lets the player move an inverted bar by keyboard or mouse,
 * and puts the screen back before returning the chosen index or 255. menu_layout fixes the
 * geometry, and the drawing, the bar and the pointer limits are derived from it. The loop in
 * popup_menu inverts the current row, waits for one input code, restores the row and moves on
 * until a code ends the menu. One row buffer serves all items, so a row must be restored before
 * another is inverted.
 */
#include "ui/records/popup_menu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "input/records/mouse.h"
#include "platform/devices/key_codes.h"
#include "platform/graphics/graphics.h"
#include "platform/poll.h"
#include "platform/recording/trace.h"
#include "platform/services/keyboard_services.h"
#include "ui/records/status_line.h"

namespace {
constexpr int margin = 6;
// Must equal the step of draw_text_line, textheight("H") + 2, which is 10 for an 8-pixel font;
// otherwise the bars drift off their texts.
constexpr int row_pitch = 10;
constexpr int min_width_chars = 8;
constexpr int max_items = 127;  // the caller's selection is a signed byte
constexpr unsigned out_of_memory_pause_ms = 100;

using ImageBuffer = std::unique_ptr<uint8_t[]>;

// imagesize gives 0 for an area larger than any image may be: such a box cannot be saved either.
ImageBuffer obtain_image(int left, int top, int right, int bottom) {
    const unsigned size = imagesize(left, top, right, bottom);
    if (size == 0) return nullptr;
    return ImageBuffer(new (std::nothrow) uint8_t[size]);
}

struct HighlightBar {
    int left, right;  // the bar of item i spans rows top_of(i) .. top_of(i) + 8
    int first_top;
    int top_of(int item) const { return first_top + row_pitch * item; }
};

HighlightBar highlight_bar(const MenuLayout& box) {
    return HighlightBar{box.text_x, box.text_x + 8 * box.width_chars + 2, box.text_y};
}

void draw_box(const MenuLayout& box, int text_color, int fill_color) {
    setcolor(text_color);
    setfillstyle(SOLID_FILL, fill_color);
    bar(box.left, box.top, box.right, box.bottom);
    rectangle(box.left, box.top, box.right, box.bottom);
    rectangle(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
}

// Texts are cut to the box width, so no item can be drawn outside the area the save-under restores.
std::vector<std::string> drawn_texts(const char* const* items, int count, int width_chars) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // A null item becomes an empty row, so later items keep their row numbers.
        const char* text = items[i] != nullptr ? items[i] : "";
        texts.emplace_back(text, std::min(std::strlen(text), static_cast<size_t>(width_chars)));
    }
    return texts;
}

void draw_items(const MenuLayout& box, const std::vector<std::string>& texts) {
    int x = box.text_x;
    int y = box.text_y;
    for (const std::string& text : texts)
        draw_text_line(LEFT_TEXT, &x, &y, "%s", text.c_str());
}

// Keeps the row's pixels in row_image before writing them back inverted; restore_row needs that
// copy.
void invert_row(const HighlightBar& bar_area, int item, uint8_t* row_image) {
    const int top = bar_area.top_of(item);
    getimage(bar_area.left, top, bar_area.right, top + 8, row_image);
    putimage(bar_area.left, top, row_image, NOT_PUT);
}

void restore_row(const HighlightBar& bar_area, int item, const uint8_t* row_image) {
    putimage(bar_area.left, bar_area.top_of(item), row_image, COPY_PUT);
}

int read_keyboard_code() {
    while (dos_key_waiting() == 0) {
    }
    return dos_read_key();
}

// The pointer's ranges narrowed to the items, movement reported, the pointer at the bar's right end.
void take_pointer(const MenuLayout& box, const HighlightBar& bar_area, int row) {
    // Mouse x is screen x times x_scale, while y is used unscaled. The range goes down to
    // box.bottom - 3: with 9 items that is 89 pixels below text_y, and 89 / 10 gives row 8, the
    // last.
    const int16_t x_scale = display_profile.x_scale;
    mouse_set_x_range(static_cast<int16_t>((box.left + margin) * x_scale),
                      static_cast<int16_t>((box.right - 3) * x_scale));
    mouse_set_y_range(static_cast<int16_t>(box.top + margin), static_cast<int16_t>(box.bottom - 3));
    mouse_set_handler(menu_event_mask, mouse_event_handler);
    // Five pixels into the row, so row_under_pointer gives this same row and the jump itself does
    // not move the bar.
    mouse_set_position(static_cast<int16_t>((box.right - 6) * x_scale),
                       static_cast<int16_t>(bar_area.top_of(row) + 5));
}

// The limits and the event mask of play again; a button still held is let go here, so that its
// release does not act on the next reader.
void give_pointer_back() {
    mouse_set_limits(1, 0, 0, 0, 0);
    mouse_set_handler(button_event_mask, mouse_event_handler);
    let_buttons_go();
}

// The vertical range keeps the pointer on the items; the clamp guards the index all the same.
int row_under_pointer(const MenuLayout& box, int count) {
    return std::clamp((mouse_event->y - box.text_y) / row_pitch, 0, count - 1);
}

// One mouse event as an input code: movement moves the bar to the row under the pointer (code 0),
// a left release chooses that row (13), a right release cancels (27), anything else is 0. Keys
// play no part and are thrown away.
int read_mouse_code(const MenuLayout& box, int count, int8_t* selection, int* noted_row) {
    mouse_show();
    // Cleared first, so that only an event arriving from now on ends the wait.
    mouse_event->condition = 0;
    while (mouse_event->condition == 0)
        dos_idle();
    bool moved = false;
    // Movement within the noted row is not reported; the loop idles until the pointer reaches
    // another row or the condition changes.
    while (mouse_event->condition == pointer_moved && !moved) {
        const int row = row_under_pointer(box, count);
        if (row != *noted_row) {
            *selection = static_cast<int8_t>(row);
            *noted_row = row;
            moved = true;
        } else {
            dos_idle();
        }
    }
    // Hidden before popup_menu restores or copies a row, or the pointer's image could be caught in
    // it.
    mouse_hide();
    flush_keys();
    const uint16_t condition = mouse_event->condition;
    if (condition == right_released || condition == (right_released | pointer_moved)) return char_escape;
    // The row is worked out again at the release, so the choice follows the pointer even if the
    // bar has not caught up.
    if (condition == left_released || condition == (left_released | pointer_moved)) {
        *selection = static_cast<int8_t>(row_under_pointer(box, count));
        return char_enter;
    }
    return 0;
}

// Moving past either end wraps: with 9 items, -1 becomes 8 and 9 becomes 0.
int8_t wrapped(int value, int count) {
    if (value < 0) return static_cast<int8_t>(count - 1);
    if (value >= count) return 0;
    return static_cast<int8_t>(value);
}

bool ends_menu(int code) {
    return code == char_enter || code == char_space || code == char_escape;
}

void trace_highlight(const std::vector<std::string>& texts, int selection) {
    TraceEvent("menu").field("items", texts).field("selection", selection);
}

// Every return of popup_menu passes through here, so each outcome is traced.
uint8_t menu_result(uint8_t result) {
    TraceEvent("menu_result").field("result", result);
    return result;
}
}  // namespace

// The half width is 4 pixels a character, for 8-pixel letters, plus the margin. With 10
// characters, 9 items and the centre at (320, 240), the box spans x 274 to 368 and y 182 to 280,
// its text starts at (280, 188), and the last bar covers y 268 to 276, inside the inner frame at
// 278.
MenuLayout menu_layout(int first_len, int count) {
    const int width_chars = std::max(first_len, min_width_chars);
    const int half_width = 4 * width_chars + margin;
    MenuLayout box{};
    box.width_chars = width_chars;
    box.left = screen_metrics.center_x - half_width;
    box.right = screen_metrics.center_x + half_width + 2;
    box.top = screen_metrics.center_y - 5 * count - 13;
    box.bottom = screen_metrics.center_y + 5 * count - 5;
    box.text_x = box.left + margin;
    box.text_y = box.top + margin;
    return box;
}

uint8_t popup_menu(const char* const* items, int8_t* selection, int count, int text_color, int fill_color,
                   uint8_t use_mouse) {
    // Refused before anything is drawn or *selection is touched; the caller sees the same 255 as
    // for a cancel.
    if (items == nullptr || selection == nullptr || count < 1 || count > max_items) return menu_result(255);
    const int entry_color = getcolor();
    FillSettings entry_fill;
    getfillsettings(&entry_fill);

    const int first_len = items[0] != nullptr ? static_cast<int>(std::strlen(items[0])) : 0;
    const MenuLayout box = menu_layout(first_len, count);
    const HighlightBar bar_area = highlight_bar(box);

    ImageBuffer save_under = obtain_image(box.left, box.top, box.right, box.bottom);
    // All bars have the same size, so measuring one at the top of the screen is enough.
    ImageBuffer row_image = save_under ? obtain_image(bar_area.left, 0, bar_area.right, 8) : nullptr;
    if (!save_under || !row_image) {
        save_under.reset();
        status_message("OUT OF MEMORY FOR MENU", wait_for_player, use_mouse, out_of_memory_pause_ms);
        return menu_result(255);
    }
    // Must come before draw_box, which paints over this area.
    getimage(box.left, box.top, box.right, box.bottom, save_under.get());

    draw_box(box, text_color, fill_color);
    // The caller's own value, even if out of range; Escape puts it back.
    const int8_t entry_selection = *selection;
    if (*selection < 0 || *selection >= count) *selection = 0;
    const std::vector<std::string> texts = drawn_texts(items, count, box.width_chars);
    draw_items(box, texts);

    int row = *selection;
    // -1 matches no row, so the first highlight is traced; after that only a change is.
    int traced_row = -1;
    int noted_row = row;
    int code = 0;
    if (use_mouse == 1) take_pointer(box, bar_area, row);
    do {
        invert_row(bar_area, row, row_image.get());
        if (row != traced_row) trace_highlight(texts, row);
        traced_row = row;
        code = use_mouse == 1 ? read_mouse_code(box, count, selection, &noted_row) : read_keyboard_code();
        // In mouse mode read_mouse_code has already put the new row in *selection; the arrow keys
        // step it here.
        int moved = *selection;
        if (code == scan_up) --moved;
        if (code == scan_down) ++moved;
        *selection = wrapped(moved, count);
        restore_row(bar_area, row, row_image.get());
        row = *selection;
    } while (!ends_menu(code));

    putimage(box.left, box.top, save_under.get(), COPY_PUT);
    setcolor(entry_color);
    setfillstyle(entry_fill.pattern, entry_fill.color);
    // draw_items left the justification at LEFT_TEXT; callers get centre and top, whatever they
    // had before.
    settextjustify(CENTER_TEXT, TOP_TEXT);
    row_image.reset();
    save_under.reset();
    if (use_mouse == 1) give_pointer_back();
    if (code == char_escape) {
        *selection = entry_selection;
        return menu_result(255);
    }
    return menu_result(static_cast<uint8_t>(*selection));
}
