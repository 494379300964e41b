#include "platform/platform.h"

#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/mouse_driver.h"
#include "platform/poll.h"
#include "platform/random.h"

void platform_reset() {
    host_install(nullptr);
    graphics_reset();
    clock_reset();
    keyboard_reset();
    mouse_driver_reset_state();
    speaker_reset();
    poll_reset();
    dos_files_reset();
    random_seed(1);
}
