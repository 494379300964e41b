/*
 * Pairs button changes by time. Each change goes through mark first, because ready and due_in_ms
 * measure their wait from the time it stored.
 */
#include "host/sdl/button_chord.h"

#include <algorithm>

// A change already paired cannot pair again, so a third starts afresh. With a window of 30, a gap
// of 29 pairs and 30 does not.
void ButtonChord::mark(HostEvent& event, uint32_t time_ms) {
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
    if (!waiting) return all;
    // base() points one past the found event, hence the step back.
    const auto from = last_button.base() - 1;
    held_.assign(from, all.end());
    all.erase(from, all.end());
    return all;
}

int ButtonChord::due_in_ms(uint32_t now_ms) const {
    if (held_.empty()) return -1;
    const uint32_t waited = now_ms - last_ms_;
    return waited >= window_ms ? 0 : static_cast<int>(window_ms - waited);
}
