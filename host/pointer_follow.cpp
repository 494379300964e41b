/*
 * Tells a new placing of the pointer by a change in the running count, then gives button events
 * that place until a mouse move arrives.
 */
#include "host/pointer_follow.h"

bool PointerFollow::placed(const MachineView& m, int* x, int* y) {
    // A placing under a hidden pointer is not marked seen, so it is reported once the pointer
    // shows.
    if (m.pointer_placements == placements_seen_ || !m.pointer.visible) return false;
    placements_seen_ = m.pointer_placements;
    *x = m.pointer.x;
    *y = m.pointer.y;
    return true;
}

void PointerFollow::pin_buttons(const MachineView& m, std::vector<HostEvent>& events) {
    int x = 0, y = 0;
    if (placed(m, &x, &y)) {
        pinned_ = true;
        pin_x_ = x;
        pin_y_ = y;
    }
    for (HostEvent& e : events) {
        if (e.kind == HostEvent::Kind::mouse_move) pinned_ = false;
        if (e.kind != HostEvent::Kind::mouse_button || !pinned_) continue;
        e.x = pin_x_;
        e.y = pin_y_;
    }
}
