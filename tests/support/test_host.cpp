/*
 * Answers each poll by moving the front batch out of a queue, after counting the poll, noting
 * whether a deadline was set and running the test's hook, which can therefore still add a batch
 * for that same poll.
 */
#include "support/test_host.h"

HostInput TestHost::poll(const MachineView& machine) {
    ++polls;
    idle_flags.push_back(machine.deadline_us == no_deadline);
    if (on_poll) on_poll();
    HostInput input;
    // A queued batch without events is still an answer; only an empty queue ends the input.
    if (batches.empty()) {
        input.events.push_back(HostEvent::input_end(input_ran_out_status));
        return input;
    }
    input.events = std::move(batches.front());
    batches.pop_front();
    return input;
}

void TestHost::time_passed(const MachineView&) {
    ++time_reports;
    if (on_time) on_time();
}

void TestHost::speaker_changed(int64_t t_us, bool on, uint16_t divisor) {
    speaker_changes.push_back({t_us, on, divisor});
}

HostEvent TestHost::button(int which, bool down, int x, int y) {
    HostEvent event;
    event.kind = HostEvent::Kind::mouse_button;
    event.button = which;
    event.down = down;
    event.x = x;
    event.y = y;
    return event;
}

HostEvent TestHost::quit() {
    HostEvent event;
    event.kind = HostEvent::Kind::quit;
    return event;
}
