// The link between the emulated PC and its host: which host is in use, and what it is shown.
#include "platform/host.h"

#include <algorithm>

#include "platform/devices/clock.h"
#include "platform/devices/mouse_driver.h"
#include "platform/graphics/graphics.h"

namespace {

// Not owned: nothing here deletes it, and null means no host is installed.
Host* current_host = nullptr;

void tell_host_time_passed() {
    if (current_host != nullptr) current_host->time_passed(machine_view());
}

}  // namespace

void host_install(Host* host) {
    current_host = host;
    clock_set_tick(host != nullptr ? tell_host_time_passed : nullptr);
}

Host* installed_host() {
    return current_host;
}

MachineView machine_view() {
    MachineView view{};
    view.screen = video_visible_frame();
    view.screen_generation = video_generation();
    view.pointer.visible = mouse_pointer_visible();
    // A hidden pointer keeps the zero defaults, so two hidden views compare equal wherever the
    // mouse is.
    if (view.pointer.visible) {
        mouse_pointer_position(&view.pointer.x, &view.pointer.y);
        // Keeps the index inside the frame's 16-entry palette: 20 would become 15, and -1 would
        // become 0.
        view.pointer.color = std::clamp(getmaxcolor(), 0, 15);
    }
    view.pointer_placements = mouse_pointer_placements();
    view.now_us = clock_us();
    view.deadline_us = view.now_us;
    return view;
}

// Taking the changes restarts the count, so a second caller would miss what the first took.
FrameChanges take_frame_changes() {
    return video_take_changes();
}
