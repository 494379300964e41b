#include "platform/poll.h"

#include <deque>

#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/host.h"
#include "platform/services/console.h"

namespace {

// Mouse events wait here so that each reaches the driver in a poll of its own: a press and its
// release are two interrupts the game must be able to tell apart.
std::deque<HostEvent> pending_mouse;

void take_host_input(Host& host) {
    MachineView view = machine_view();
    if (clock_idle_since_last_poll()) view.deadline_us = no_deadline;
    const HostInput input = host.poll(view);
    clock_advance_to(input.advance_to_us);
    clock_mark_poll();
    for (const HostEvent& event : input.events) {
        switch (event.kind) {
            case HostEvent::Kind::key:
                keyboard_push(event.character, event.scan);
                break;
            case HostEvent::Kind::mouse_move:
            case HostEvent::Kind::mouse_button:
                pending_mouse.push_back(event);
                break;
            case HostEvent::Kind::quit:
                throw HostQuit{};
            case HostEvent::Kind::input_ended:
                throw InputEnded{event.status};
        }
    }
}

uint16_t button_bit(int button) {
    return static_cast<uint16_t>(button >= 0 && button <= 2 ? 1u << button : 0u);
}

// A button event and those that changed together with it reach the driver as one report.
void deliver_buttons(const HostEvent& first) {
    uint16_t held = mouse_driver_held_buttons();
    auto apply = [&held](const HostEvent& event) {
        const uint16_t bit = button_bit(event.button);
        held = static_cast<uint16_t>(event.down ? held | bit : held & ~bit);
    };
    apply(first);
    while (!pending_mouse.empty() && pending_mouse.front().kind == HostEvent::Kind::mouse_button &&
           pending_mouse.front().together) {
        apply(pending_mouse.front());
        pending_mouse.pop_front();
    }
    mouse_driver_buttons(held);
}

void deliver_mouse_event() {
    const HostEvent event = pending_mouse.front();
    pending_mouse.pop_front();
    int x = 0;
    int y = 0;
    mouse_pointer_position(&x, &y);
    if (event.kind == HostEvent::Kind::mouse_move || x != event.x || y != event.y) {
        mouse_driver_move(event.x, event.y);
    }
    if (event.kind == HostEvent::Kind::mouse_button) deliver_buttons(event);
}

void ask_host() {
    Host* host = installed_host();
    if (host == nullptr) throw InputEnded{input_ran_out_status};
    take_host_input(*host);
}

}  // namespace

void input_poll() {
    if (keyboard_empty() && pending_mouse.empty()) ask_host();
    if (!pending_mouse.empty()) deliver_mouse_event();
}

// A wait on the mouse record alone must reach the host even with keys in the buffer: nobody reads
// them during this wait, and without the host the record could never change.
void dos_idle() {
    if (pending_mouse.empty()) ask_host();
    if (!pending_mouse.empty()) deliver_mouse_event();
}

void poll_reset() {
    pending_mouse.clear();
}
