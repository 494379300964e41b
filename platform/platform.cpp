#include "platform/platform.h"

#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/devices/random.h"
#include "platform/graphics/graphics.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "platform/poll.h"
#include "platform/services/dos_files.h"

void platform_reset() {
    host_install(nullptr);
    graphics_reset();
    clock_reset();
    keyboard_reset();
    mouse_driver_reset_state();
    speaker_reset();
    kit_pcx_reset();
    poll_reset();
    dos_files_reset();
    random_seed(1);
}
