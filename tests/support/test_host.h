// The host of the unit tests: it answers each input poll with the next prepared batch of events
// and records what the platform told it. Out of batches, its input has ended, as a script's does.
// Its outputs are delivered as the program's hosts deliver them: page files in the current
// directory unless routed elsewhere (support/printer_routing.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "host/outputs/delivering_host.h"
#include "platform/host.h"

struct SpeakerChange {
    int64_t t_us;
    bool on;
    uint16_t divisor;
    bool operator==(const SpeakerChange&) const = default;
};

class TestHost : public DeliveringHost {
  public:
    TestHost() : DeliveringHost({}) {}
    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView& machine) override;
    void speaker_changed(int64_t t_us, bool on, uint16_t divisor) override;

    static HostEvent key(uint8_t character, uint8_t scan) { return HostEvent::key_press(character, scan); }
    static HostEvent button(int which, bool down, int x, int y);
    static HostEvent quit();

    void then(std::vector<HostEvent> batch) { batches.push_back(std::move(batch)); }
    void then_key(uint8_t character, uint8_t scan = 0) { then({key(character, scan)}); }
    void then_nothing() { batches.emplace_back(); }

    std::deque<std::vector<HostEvent>> batches;
    // Before each poll is answered, so that a test can look at the screen while the game waits.
    std::function<void()> on_poll;
    // Emulated time passed: a delay or drawing.
    std::function<void()> on_time;

    int polls = 0;
    std::vector<bool> idle_flags;  // one per poll: the game was in a pure wait loop (no deadline)
    int time_reports = 0;
    std::vector<SpeakerChange> speaker_changes;
};
