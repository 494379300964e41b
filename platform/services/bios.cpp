#include "platform/services/bios.h"

#include "platform/graphics/gfx_modes.h"
#include "platform/machine.h"

namespace {

struct BiosData {
    bool video_mode_set = false;
    uint8_t video_mode = 0;
};

BiosData bios_data;

}  // namespace

// Until something sets it, the byte follows the machine, so choosing the machine after power-on
// still starts it in the right text mode.
uint8_t bios_video_mode() {
    return bios_data.video_mode_set ? bios_data.video_mode : gfx_text_mode(machine_options.machine);
}

void bios_set_video_mode(uint8_t mode) {
    bios_data.video_mode_set = true;
    bios_data.video_mode = mode;
}

void bios_reset() {
    bios_data = BiosData{};
}
