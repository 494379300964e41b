// A host for unit tests: hands out prepared input, one batch a poll, and records what it was asked.
#pragma once

#include <deque>
#include <vector>

#include "platform/host.h"

class FakeHost : public Host {
  public:
    HostInput poll(const MachineView& machine) override {
        idle_flags.push_back(machine.deadline_us == no_deadline);
        HostInput input;
        if (batches.empty()) return input;
        input.events = batches.front();
        batches.pop_front();
        return input;
    }
    void time_passed(const MachineView&) override { ++time_reports; }
    void speaker_changed(int64_t, bool, uint16_t) override {}

    static HostEvent key(uint8_t character, uint8_t scan) {
        HostEvent event;
        event.character = character;
        event.scan = scan;
        return event;
    }
    static HostEvent button(int which, bool down, int x, int y) {
        HostEvent event;
        event.kind = HostEvent::Kind::mouse_button;
        event.button = which;
        event.down = down;
        event.x = x;
        event.y = y;
        return event;
    }

    std::deque<std::vector<HostEvent>> batches;
    std::vector<bool> idle_flags;  // one per poll that reached the host
    int time_reports = 0;
};
