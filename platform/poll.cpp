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

MouseButton button_of(int button) {
    if (button == 1) return MouseButton::right;
    if (button == 2) return MouseButton::middle;
    return MouseButton::left;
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
    if (event.kind == HostEvent::Kind::mouse_button) mouse_driver_button(button_of(event.button), event.down);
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
