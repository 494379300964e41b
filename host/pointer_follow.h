// The program's own moves of the mouse pointer. A menu puts the pointer on its highlighted row, so
// the arrow is no longer over the player's pointer, and a click without moving would report the
// player's place and choose another row. The window moves the player's pointer to the arrow; the
// page, which cannot move the system's pointer, reports a button that comes before the player's
// next move at the arrow's place.
#pragma once

#include <vector>

#include "platform/host.h"

class PointerFollow {
  public:
    // True once for each time the program placed the pointer, when the arrow shows, with its place
    // in *x, *y.
    bool placed(const MachineView& m, int* x, int* y);

    // The page's form: buttons that come after a placing and before the player's next move are put
    // at the placed arrow.
    void pin_buttons(const MachineView& m, std::vector<HostEvent>& events);

  private:
    uint32_t placements_seen_ = 0;
    bool pinned_ = false;
    int pin_x_ = 0, pin_y_ = 0;
};
