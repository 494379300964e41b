/*
 * Turns a queue of planned steps into one input event a poll. Each poll first runs the actions at
 * the front of the queue, then answers for the next step, finding the open menu in the trace log.
 * A menu choice stays at the front over several polls while the highlight moves, and leaves with
 * the Enter that chooses it. The log is held by reference, so it must outlive the player.
 */
#include "support/menu_player.h"

#include <stdexcept>

#include "platform/devices/key_codes.h"
#include "support/menu_steps.h"

PlayerStep choose(int index) {
    return PlayerStep{PlayerStep::Kind::choose_index, index, {}, {}};
}
PlayerStep choose_last() {
    return PlayerStep{PlayerStep::Kind::choose_last, 0, {}, {}};
}
PlayerStep choose_text(std::string text) {
    return PlayerStep{PlayerStep::Kind::choose_text, 0, std::move(text), {}};
}
PlayerStep cancel_menu() {
    return PlayerStep{PlayerStep::Kind::cancel, 0, {}, {}};
}
PlayerStep any_key() {
    return PlayerStep{PlayerStep::Kind::any_key, 0, {}, {}};
}
PlayerStep then_run(std::function<void()> action) {
    return PlayerStep{PlayerStep::Kind::action, 0, {}, std::move(action)};
}

// Replaces whatever steps were still waiting; nothing is appended.
void MenuPlayer::plan(std::vector<PlayerStep> steps) {
    steps_.assign(steps.begin(), steps.end());
}

namespace {

int target_of(const PlayerStep& step, const TraceRecord& menu) {
    const int count = static_cast<int>(menu.strs("items").size());
    switch (step.kind) {
        case PlayerStep::Kind::choose_last:
            return count - 1;
        case PlayerStep::Kind::choose_text: {
            const int item = menu_item(menu, step.text);
            // menu_item has already failed the test; the throw keeps its -1 from being steered
            // towards as if it were an index.
            if (item < 0) throw std::runtime_error("no menu item \"" + step.text + "\"");
            return item;
        }
        default:
            // Indexes count from 0, so in a menu of three items index 3 throws.
            if (step.index >= count)
                throw std::runtime_error("menu has no item " + std::to_string(step.index));
            return step.index;
    }
}

HostEvent key_of(MenuKey key) {
    switch (key) {
        case MenuKey::up:
            return HostEvent::key_press(0, scan_up);
        case MenuKey::down:
            return HostEvent::key_press(0, scan_down);
        case MenuKey::choose:
            break;
    }
    return HostEvent::key_press(char_enter, scan_enter);
}

}  // namespace

HostInput MenuPlayer::poll(const MachineView&) {
    HostInput input;
    while (!steps_.empty() && steps_.front().kind == PlayerStep::Kind::action) {
        // Copied and popped before it runs, because an action may call plan(), which replaces the
        // queue a reference would point into.
        const PlayerStep step = steps_.front();
        steps_.pop_front();
        step.run();
    }
    if (steps_.empty()) {
        input.events.push_back(HostEvent::input_end(input_ran_out_status));
        return input;
    }
    const PlayerStep& step = steps_.front();
    if (step.kind == PlayerStep::Kind::any_key) {
        // Sent without consulting the trace, so this step works with no menu open.
        input.events.push_back(HostEvent::key_press('k', 0x25));
        steps_.pop_front();
        return input;
    }
    const std::vector<TraceRecord> records = log_.records();
    const TraceRecord* menu = open_menu(records);
    if (menu == nullptr) throw std::runtime_error("the player expected a menu, but none is open");
    if (step.kind == PlayerStep::Kind::cancel) {
        input.events.push_back(HostEvent::key_press(char_escape, scan_escape));
        steps_.pop_front();
        return input;
    }
    const MenuKey key = menu_key_toward(*menu, target_of(step, *menu));
    input.events.push_back(key_of(key));
    // With the highlight on 0 and target 2, two polls answer Down and keep the step; the third
    // answers Enter and drops it.
    if (key == MenuKey::choose) steps_.pop_front();
    return input;
}
