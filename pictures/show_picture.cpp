/*
 * Picks the way to draw a picture from its extension and draws it. A PCX name runs through the kit
 * in a fixed order: display type, palette, cleared screen, file. The first step that fails ends
 * the attempt with a message and 0, which lands in picture_ready. Other names go to render_grf,
 * and picture_ready is not set here.
 */
#include "pictures/show_picture.h"

#include <cctype>
#include <cstring>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "pictures/grf.h"
#include "platform/graphics/graphics.h"
#include "platform/kit/kit.h"
#include "platform/recording/trace.h"
#include "ui/records/status_line.h"

namespace {
// The two-colour displays whose PCX type carries no palette: EGA mono, MCGA 640 x 480, Hercules.
bool has_pcx_palette(int type) {
    return type != 4 && type != 6 && type != 9;
}

uint8_t pcx_failed(const char* message) {
    status_message(message, wait_for_player, game_settings.mouse_on, acknowledged_pause_ms);
    return 0;
}
}  // namespace

bool has_extension(const char* path, const char* extension) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return false;
    for (size_t i = 0;; ++i) {
        // Only the path's side is upper-cased, so `extension` must already be. A shorter ending
        // such as ".pc" against ".PCX" mismatches at its NUL, so neither string is read past its
        // end.
        if (std::toupper(static_cast<unsigned char>(dot[i])) != extension[i]) return false;
        if (dot[i] == '\0') return true;
    }
}

bool is_pcx_path(const char* path) {
    return has_extension(path, ".PCX");
}

uint8_t show_pcx(const char* path) {
    const int type = display_profile.pcx_display_type;
    // A negative type means no PCX display, so the kit is never called with it.
    if (type < 0) return pcx_failed("PCX Not Available");
    if (display_profile.graph_driver == HERCMONO) kit_pcx_select_page(1);
    if (kit_pcx_set_display(type) != 0) return pcx_failed("PCX Set Display Error");
    if (has_pcx_palette(type)) {
        uint8_t
            palette_buffer[pcx_palette_buffer_size];  // the kit's form of the palette: only it looks inside
        if (kit_pcx_read_palette(type, path, palette_buffer) != 0) return pcx_failed("PCX Get Palette Error");
        if (kit_pcx_set_palette(palette_buffer) != 0) return pcx_failed("PCX Set Palette Error");
    }
    // Clearing must come before the status message, or it would wipe the path just written.
    cleardevice();
    status_message(path);
    if (kit_pcx_display_file(path, 0, 0, 0) != 0) return pcx_failed("PCX Display Error");
    TraceEvent("picture").field("path", path).field("kind", "pcx");
    return 1;
}

// The kind of the current picture comes from its own name, whichever list was opened last.
void show_picture(const char* path) {
    if (is_pcx_path(path)) {
        game_flags.picture_ready = show_pcx(path);
        return;
    }
    render_grf(credit_line, path, screen_metrics.bg_color, screen_metrics.fg_color, display_profile.x_scale,
               display_profile.y_scale, display_profile.color_scheme);
}
