/*
 * Turns a list of steps into the script lines of one interactive run. `play` gives the runner a
 * callback that receives the trace so far, ends a playing tune first, and otherwise asks the
 * current step, moving on once its answer says done. The menu steps look up the open menu again at
 * each poll and so follow what the game last reported, while `solve_board` plans its keys once and
 * then hands them out. A step without an answer ends the run, even with later steps left.
 */
#include "support/play_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/menu_steps.h"

RunResult play(RunOptions options, std::vector<Step> steps) {
    size_t current = 0;
    // A tune ends at a key, or at a click where the mouse is in use; no step is spent on it.
    const std::string end_tune = options.mouse ? "click left 5 5" : "key Space";
    return run_tessaro_interactive(options,
                                   [&](const std::vector<TraceRecord>& trace) -> std::optional<std::string> {
                                       // Checked before the steps, so a step is not asked while a
                                       // tune plays, and `current` stays where it is.
                                       if (tune_playing(trace)) return end_tune;
                                       if (current >= steps.size()) return std::nullopt;
                                       const std::optional<Answer> answer = steps[current](trace);
                                       if (!answer) return std::nullopt;
                                       // A step that is not done stays current and is asked again
                                       // with the longer trace.
                                       if (answer->done) ++current;
                                       return answer->line;
                                   });
}

Step send(const std::string& line) {
    return [line](const std::vector<TraceRecord>&) { return Answer{line, true}; };
}

Step press(const std::string& key) {
    return send("key " + key);
}

// Sends one key a poll and works out the next from the menu as it then stands; the step is done
// only with the choosing key. A negative index from `which` ends the run.
Step pick_where(std::function<int(const std::vector<std::string>&)> which) {
    return [which](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        const TraceRecord* menu = open_menu(trace);
        if (menu == nullptr) {
            ADD_FAILURE() << "expected a menu";
            return std::nullopt;
        }
        const int target = which(menu->strs("items"));
        if (target < 0) return std::nullopt;
        const MenuKey key = menu_key_toward(*menu, target);
        return Answer{script_line(key), key == MenuKey::choose};
    };
}

Step pick(const std::string& text) {
    return pick_where([text](const std::vector<std::string>& items) {
        // The first of several equal items is taken. Without a match the test fails here, and -1
        // makes `pick_where` end the run.
        const auto it = std::find(items.begin(), items.end(), text);
        if (it == items.end()) ADD_FAILURE() << "no menu item \"" << text << "\"";
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    });
}

Step pick_last() {
    return pick_where(
        [](const std::vector<std::string>& items) { return static_cast<int>(items.size()) - 1; });
}

// While no menu is open the step answers with a key and stays undone; from then on the answer, and
// whether it is done, are those of `then`.
Step after_prompts(Step then) {
    return [then](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        if (open_menu(trace) == nullptr) return Answer{"key x", false};
        return then(trace);
    };
}

Step solve_board(std::shared_ptr<int> swaps) {
    // A std::function may be copied, so the plan and the position in it are shared between copies.
    // It also makes a step good for one board: used again, it has no keys left and ends the run.
    auto keys = std::make_shared<std::vector<std::string>>();
    auto next = std::make_shared<size_t>(0);
    auto planned = std::make_shared<bool>(false);
    return [=](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        if (!*planned) {
            *planned = true;
            const TraceRecord* board = nullptr;
            for (const TraceRecord& record : trace) {
                if (record.ev == "board") board = &record;
            }
            if (board == nullptr) return std::nullopt;
            const int cols = static_cast<int>(board->num("cols"));
            const std::vector<long long> home = board->nums("home");
            std::vector<long long> piece = board->nums("piece");
            int at = 0;
            // Slots are row-major, so the column is slot % cols and the row slot / cols. `at`
            // follows the cursor from slot 0; the keys go wrong if the game's cursor starts
            // elsewhere.
            const auto move_to = [&](int slot) {
                for (int dx = slot % cols - at % cols; dx != 0; dx += dx > 0 ? -1 : 1) {
                    keys->push_back(dx > 0 ? "Right" : "Left");
                }
                for (int dy = slot / cols - at / cols; dy != 0; dy += dy > 0 ? -1 : 1) {
                    keys->push_back(dy > 0 ? "Down" : "Up");
                }
                at = slot;
            };
            // Slots before i are already right, so the wanted piece is sought only after i. With 2
            // columns, home 0 1 2 3 and piece 2 1 0 3, slot 0 needs the piece in slot 2: Space,
            // Down, Space, one swap.
            for (size_t i = 0; i < piece.size(); ++i) {
                if (piece[i] == home[i]) continue;
                const auto j = static_cast<size_t>(
                    std::find(piece.begin() + static_cast<long>(i) + 1, piece.end(), home[i]) -
                    piece.begin());
                if (j >= piece.size()) return std::nullopt;
                move_to(static_cast<int>(i));
                keys->push_back("Space");
                move_to(static_cast<int>(j));
                keys->push_back("Space");
                std::swap(piece[i], piece[j]);
                ++*swaps;
            }
        }
        // A board already solved yields no keys, so the run ends here at the first poll.
        if (*next >= keys->size()) return std::nullopt;
        const std::string key = (*keys)[(*next)++];
        return Answer{"key " + key, *next == keys->size()};
    };
}

Step click_item(const std::string& text) {
    return [text](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        const TraceRecord* menu = open_menu(trace);
        const std::vector<const TraceRecord*> displays = events_of(trace, "display");
        if (menu == nullptr || displays.empty()) {
            ADD_FAILURE() << "expected a menu to click \"" << text << "\" in";
            return std::nullopt;
        }
        const int index = menu_item(*menu, text);
        if (index < 0) return std::nullopt;
        return Answer{click_line("left", menu_item_point(*menu, index, *displays.front())), true};
    };
}

// The box as the game lays it out: the width from the first item (at least 8 characters), ten
// pixels a row, centred on the screen's centre.
ScreenPoint menu_item_point(const TraceRecord& menu, int index, const TraceRecord& display) {
    // The box is centred, so its width does not matter to x. With max_x 639, max_y 349 and two
    // items, item 1 gives centre 319,174, box top 151, row top 167 and the point 319,171.
    const std::vector<std::string>& items = menu.strs("items");
    const int count = static_cast<int>(items.size());
    const int center_x = static_cast<int>(display.num("max_x")) / 2;
    const int center_y = static_cast<int>(display.num("max_y")) / 2;
    const int box_top = center_y - 5 * count - 13;
    const int row_top = box_top + 6 + 10 * index;
    return ScreenPoint{center_x, row_top + 4};
}

std::string click_line(const std::string& button, ScreenPoint at) {
    return "click " + button + " " + std::to_string(at.x) + " " + std::to_string(at.y);
}
