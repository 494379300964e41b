/*
 * Puts the emulated PC back to power-on by running the reset of one part after another.
 */
#include "platform/platform.h"

#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/devices/printer_ports.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/machine.h"
#include "platform/poll.h"
#include "platform/recording/trace.h"
#include "platform/recording/wav_recorder.h"
#include "platform/services/bios.h"
#include "platform/services/dos_files.h"

// The recordings end first, at the time they reached.
void platform_reset() {
    // Closing renders the sound up to the clock's present time, so it has to come before
    // clock_reset; with the clock already at 0 the tail of the recording would be lost.
    wav_recorder_close();
    trace_close();
    host_install(nullptr);
    machine_options = MachineOptions{};
    printer_ports_reset();
    graphics_reset();
    bios_reset();
    clock_reset();
    keyboard_reset();
    mouse_driver_reset_state();
    speaker_reset();
    kit_pcx_reset();
    music_reset();
    poll_reset();
    dos_files_reset();
    random_seed(1);
}
