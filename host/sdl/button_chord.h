// Buttons pressed or released together. A mouse of the period reported both buttons in one packet,
// and the DOS driver then called the handler once with both bits; SDL gives each button an event
// of its own. A button change that follows another button's change the same way within one
// packet time is marked `together`, and the latest change is held back that long, so that its
// partner can reach the game in the same report.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

class ButtonChord {
  public:
    // About the time of a serial mouse's packet.
    static constexpr uint32_t window_ms = 30;

    // A button change at `time_ms` (the event's own time stamp).
    void mark(HostEvent& event, uint32_t time_ms);

    // The events ready for the game, held ones first. The latest button change, while it is still
    // waiting for a partner, is held back with everything after it.
    std::vector<HostEvent> ready(std::vector<HostEvent> events, uint32_t now_ms);

    // Milliseconds until the held events are due; -1 when none are held.
    int due_in_ms(uint32_t now_ms) const;

  private:
    int last_button_ = -1;
    bool last_down_ = false;
    bool last_paired_ = false;
    uint32_t last_ms_ = 0;
    std::vector<HostEvent> held_;
};
