#include "pictures/show_picture.h"

#include <cctype>
#include <cstring>

#include "app/display.h"
#include "app/game_state.h"
#include "pictures/grf.h"
#include "ui/status_line.h"

bool has_extension(const char* path, const char* extension) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return false;
    for (size_t i = 0;; ++i) {
        if (std::toupper(static_cast<unsigned char>(dot[i])) != extension[i]) return false;
        if (dot[i] == '\0') return true;
    }
}

bool is_pcx_path(const char* path) {
    return has_extension(path, ".PCX");
}

void show_picture(const char* path) {
    if (is_pcx_path(path)) {
        // This edition cannot decode PCX files yet: say so rather than leave a stale screen.
        status_message("PCX PICTURES CANNOT BE SHOWN", 1, game_settings.mouse_on, 500);
        game_flags.picture_ready = 0;
        return;
    }
    render_grf(credit_line, path, screen_metrics.bg_color, screen_metrics.fg_color, display_profile.x_scale,
               display_profile.y_scale, display_profile.color_scheme);
}
