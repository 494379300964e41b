#include <cstdint>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "input/records/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/services/bios.h"

namespace {
constexpr int keep_mode = -1;
constexpr uint8_t bios_640x200_mono = 6;
constexpr uint8_t bios_640x350_mono = 15;

// The BIOS mode number the driver is to see while it resets: a mode it knows, of the screen's
// width, where the BIOS byte names none (Hercules, AT&T) or one it would misjudge (MCGA).
int mode_for_driver(int driver, int mode) {
    if (driver == HERCMONO || driver == ATT400) return bios_640x200_mono;
    if (driver == MCGA && mode == MCGAMED) return bios_640x200_mono;
    if (driver == MCGA && mode == MCGAHI) return bios_640x350_mono;
    return keep_mode;
}

bool mouse_forbidden(int argc, char** argv) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return false;
    return argv[1][0] == 'K' || argv[1][0] == 'k';
}
}  // namespace

void detect_mouse(int argc, char** argv) {
    if (mouse_forbidden(argc, argv)) {
        game_settings.mouse_on = 0;
        return;
    }
    const uint8_t saved_mode = bios_video_mode();
    const int driver_mode = mode_for_driver(display_profile.graph_driver, display_profile.graph_mode);
    if (driver_mode != keep_mode) bios_set_video_mode(static_cast<uint8_t>(driver_mode));
    mouse_status = mouse_reset();
    if (mouse_status->driver_present != 0) {
        mouse_installed = true;
        game_settings.mouse_on = 1;
        mouse_set_handler(button_event_mask, mouse_event_handler);
        const auto right = static_cast<int16_t>((screen_metrics.max_x - 4) * display_profile.x_scale);
        const int16_t bottom = picture_area_bottom();
        mouse_set_limits(0, 0, 0, right, bottom);
    } else {
        game_settings.mouse_on = 0;
    }
    bios_set_video_mode(saved_mode);
}
