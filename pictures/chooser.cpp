/*
 * Offers the picture files of the current kind in a popup menu, a page at a time, and makes the
 * picked one the current picture. choose_picture starts a DOS search and hands it to fill_page,
 * which writes the names into the texts list_items points at; the search keeps its place between
 * pages. take_pick then stores the path if it opens. The result judges whatever path is stored at
 * the end, so a cancelled menu can still return 1.
 */
#include "pictures/chooser.h"

#include <cstdio>
#include <cstring>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "pictures/show_picture.h"
#include "platform/services/dos_files.h"
#include "ui/records/popup_menu.h"
#include "ui/records/status_line.h"

namespace {
constexpr int names_per_page = 15;
constexpr int list_size = 17;  // title, fifteen names, "* MORE *"
constexpr size_t item_capacity = 10;
constexpr uint8_t cancelled = 255;
const char* const blank_item = "         ";
const char* const more_item = "* MORE *";

// The list is written in place and keeps its texts between calls; item 0 is the title.
struct PictureList {
    char texts[list_size][item_capacity];
    PictureList() { blank(); }
    void blank() {
        for (char* text : texts)
            std::snprintf(text, item_capacity, "%s", blank_item);
    }
};
PictureList picture_list;
char (&list_texts)[list_size][item_capacity] = picture_list.texts;
// Item 0 is shown from this literal, so list_texts[0] does not reach the menu; the other items
// point into the texts and follow each rewrite.
const char* const list_items[list_size] = {
    "* IMAGES ",    list_texts[1],  list_texts[2],  list_texts[3],  list_texts[4],  list_texts[5],
    list_texts[6],  list_texts[7],  list_texts[8],  list_texts[9],  list_texts[10], list_texts[11],
    list_texts[12], list_texts[13], list_texts[14], list_texts[15], list_texts[16],
};
int8_t picture_choice = 1;

struct PictureKind {
    const char* pattern;
    const char* extension;
    const char* none_found;
};

PictureKind current_kind() {
    if (game_settings.picture_source == 1) return PictureKind{"*.GRF", ".GRF", "NO GRF FILE FOUND"};
    return PictureKind{"*.PCX", ".PCX", "NO PCX FILE FOUND"};
}

void set_item(int item, const char* text) {
    std::snprintf(list_texts[item], item_capacity, "%s", text);
}

// One page from the search's current match on; the count includes the title.
int fill_page(DosFindData* search, bool* overflow) {
    int count = 1;
    for (;;) {
        char name[9];
        char ext[5];
        dos_split_name(search->name, name, ext);
        set_item(count, name);
        ++count;
        // Stops before asking for another match, so the fifteenth name stays current and the
        // caller's dos_find_next yields the first name of the next page. Exactly fifteen files
        // also count as overflow.
        if (count - 1 == names_per_page) {
            *overflow = true;
            break;
        }
        if (dos_find_next(search) != 0) break;
    }
    // The flag may come from an earlier page: with 20 files, page two holds 5 names, puts the
    // "more" item at index 6 and returns 7.
    if (*overflow) {
        set_item(count, more_item);
        ++count;
    }
    return count;
}

bool opens(const char* path) {
    DosFile* file = dos_open(path);
    if (file == nullptr) return false;
    dos_close(file);
    return true;
}

// A picked name becomes the current picture only when it opens: a listed directory or a file that
// went away meanwhile is reported, and the previous picture stays.
void take_pick(const char* name, const PictureKind& kind) {
    char path[sizeof game_settings.picture_path];
    std::snprintf(path, sizeof path, "%s%s", name, kind.extension);
    if (!opens(path)) {
        char message[40];
        std::snprintf(message, sizeof message, "CANNOT OPEN %s", path);
        status_message(message, wait_for_player, game_settings.mouse_on, acknowledged_pause_ms);
        return;
    }
    // path has the size of picture_path, so the whole array is copied, terminator included.
    std::memcpy(game_settings.picture_path, path, sizeof path);
    game_flags.puzzle_over = 1;
}
}  // namespace

uint8_t choose_picture() {
    const PictureKind kind = current_kind();
    DosFindData search{};
    for (;;) {
        if (dos_find_first(kind.pattern, FA_DIREC, &search) != 0) {
            status_message(kind.none_found, wait_for_player, game_settings.mouse_on, acknowledged_pause_ms);
            return 0;
        }
        bool overflow = false;
        bool list_again = false;
        for (;;) {
            const int count = fill_page(&search, &overflow);
            const uint8_t chosen = popup_menu(list_items, &picture_choice, count, screen_metrics.fg_color,
                                              screen_metrics.bg_color, game_settings.mouse_on);
            if (overflow && chosen == count - 1) {
                // On success the search already stands on the next page's first name. On failure
                // the last page was showing, and the outer loop searches afresh from page one.
                if (dos_find_next(&search) == 0) continue;
                list_again = true;
                break;
            }
            // Neither cancelling nor choosing the title, item 0, touches picture_path.
            if (chosen != cancelled && chosen != 0) take_pick(list_texts[chosen], kind);
            break;
        }
        if (list_again) continue;
        // The current picture is played as the kind its own name gives, whichever list was opened.
        const char* path = game_settings.picture_path;
        return opens(path) && (has_extension(path, ".GRF") || is_pcx_path(path)) ? 1 : 0;
    }
}

void chooser_reset() {
    picture_list.blank();
    picture_choice = 1;
}
