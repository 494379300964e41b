/*
 * Pairs button changes that come close together and turns a left and right pair into one middle
 * button. Each button change has to go through mark first, which stamps it and remembers it as the
 * latest; ready then relies on that memory to decide whether the last change must still wait. What
 * ready lets go passes through as_middle, whose chord state lasts across calls because the
 * releases may come in a later batch.
 */
#include "host/button_chord.h"

#include <algorithm>

void ButtonChord::mark(HostEvent& event, uint32_t time_ms) {
    // A change that already has a partner cannot take another: with left down at 100, right at 120
    // and middle at 125, only right is marked. The limit is exclusive, so 129 pairs with 100 and
    // 130 does not. The unsigned difference stays right when the clock wraps.
    const bool pairs = last_button_ >= 0 && !last_paired_ && event.button != last_button_ &&
                       event.down == last_down_ && time_ms - last_ms_ < window_ms;
    event.together = pairs;
    last_button_ = event.button;
    last_down_ = event.down;
    last_paired_ = pairs;
    last_ms_ = time_ms;
}

std::vector<HostEvent> ButtonChord::ready(std::vector<HostEvent> events, uint32_t now_ms) {
    std::vector<HostEvent> all = std::move(held_);
    held_.clear();
    all.insert(all.end(), events.begin(), events.end());
    const auto last_button = std::find_if(
        all.rbegin(), all.rend(), [](const HostEvent& e) { return e.kind == HostEvent::Kind::mouse_button; });
    const bool waiting = last_button != all.rend() && !last_paired_ && now_ms - last_ms_ < window_ms;
    if (waiting) {
        // base() points one past the found change. Everything after it is held too, so that the
        // order of events is kept.
        const auto from = last_button.base() - 1;
        held_.assign(from, all.end());
        all.erase(from, all.end());
    }
    return as_middle(std::move(all));
}

namespace {

bool left_or_right(const HostEvent& e) {
    return e.kind == HostEvent::Kind::mouse_button && (e.button == 0 || e.button == 1);
}

}  // namespace

std::vector<HostEvent> ButtonChord::as_middle(std::vector<HostEvent> events) {
    std::vector<HostEvent> out;
    out.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        HostEvent e = events[i];
        if (!left_or_right(e)) {
            out.push_back(e);
            continue;
        }
        if (chord_down_ && !e.down) {
            // The second release of the chord, whenever it comes, was already the middle release.
            if (chord_half_up_) {
                chord_down_ = chord_half_up_ = false;
                continue;
            }
            chord_half_up_ = true;
            e.button = 2;
            e.together = false;
            out.push_back(e);
            continue;
        }
        // A press whose partner follows it in the same report.
        size_t partner = i + 1;
        // Moves and keys between the two presses are skipped, but only the very next button change
        // can be the partner.
        while (partner < events.size() && events[partner].kind != HostEvent::Kind::mouse_button)
            ++partner;
        if (e.down && !chord_down_ && partner < events.size() && left_or_right(events[partner]) &&
            events[partner].together && events[partner].down && events[partner].button != e.button) {
            chord_down_ = true;
            chord_half_up_ = false;
            e.button = 2;
            e.together = false;
            out.push_back(e);
            // The partner lies behind i, so erasing it leaves the current index valid and keeps
            // its press from being seen again.
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(partner));
            continue;
        }
        out.push_back(e);
    }
    return out;
}

int ButtonChord::due_in_ms(uint32_t now_ms) const {
    if (held_.empty()) return -1;
    // A change marked at 1000 and asked about at 1012 is due in 18 ms. At 30 ms this gives 0, the
    // same moment at which ready stops holding it.
    const uint32_t waited = now_ms - last_ms_;
    return waited >= window_ms ? 0 : static_cast<int>(window_ms - waited);
}
