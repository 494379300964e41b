// Buttons pressed or released together. A mouse of the period reported both buttons in one packet,
// and the DOS driver then called the handler once with both bits; SDL and the browser give each
// button an event of its own. A button change that follows another button's change the same way within one
// packet time is marked `together`, and the latest change is held back that long, so that its
// partner can reach the game in the same report. Left and right together are the middle button, as
// the mouse drivers of the time made them for two-button mice, so "MIDDLE or BOTH to view" holds.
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
    // Left and right pressed together become a middle press; the first of their releases is the
    // middle release, and the other one is dropped.
    std::vector<HostEvent> as_middle(std::vector<HostEvent> events);

    bool chord_down_ = false;
    bool chord_half_up_ = false;
    int last_button_ = -1;
    bool last_down_ = false;
    bool last_paired_ = false;
    uint32_t last_ms_ = 0;
    std::vector<HostEvent> held_;
};
