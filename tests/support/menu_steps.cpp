/*
 * Finds the open menu in a trace and works out the next key for it. Nothing is remembered between
 * calls: a caller asks again with the newer trace after each key, until the answer is to choose.
 */
#include "support/menu_steps.h"

#include <gtest/gtest.h>

#include <algorithm>

const TraceRecord* open_menu(const std::vector<TraceRecord>& trace) {
    // Searched from the newest record back, so whichever comes last, highlight or result, decides.
    // The pointer returned is into the caller's vector.
    for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
        if (it->ev == "menu_result") return nullptr;
        if (it->ev == "menu") return &*it;
    }
    return nullptr;
}

MenuKey menu_key_toward(const TraceRecord& menu, int target) {
    const long long at = menu.num("selection");
    if (at < target) return MenuKey::down;
    if (at > target) return MenuKey::up;
    return MenuKey::choose;
}

int menu_item(const TraceRecord& menu, const std::string& text) {
    const std::vector<std::string>& items = menu.strs("items");
    // Of several items with the same text, the first is taken.
    const auto it = std::find(items.begin(), items.end(), text);
    if (it == items.end()) {
        ADD_FAILURE() << "no menu item \"" << text << "\"";
        return -1;
    }
    return static_cast<int>(it - items.begin());
}

std::string script_line(MenuKey key) {
    switch (key) {
        case MenuKey::up:
            return "key Up";
        case MenuKey::down:
            return "key Down";
        case MenuKey::choose:
            break;
    }
    return "key Enter";
}
