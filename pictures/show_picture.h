// Puts the current picture on the screen, whatever its kind.
#pragma once

#include <cstdint>

// GRF pictures through the renderer; PCX pictures set picture_ready to 1 when shown, 0 when not.
void show_picture(const char* path);

// A PCX picture through the kit, with its palette: 1 when it is on the screen, 0 after a message.
uint8_t show_pcx(const char* path);

// True when the extension of `path` is `extension` (upper case, dot included), in any letter case.
bool has_extension(const char* path, const char* extension);

// True when `path` names a PCX picture (by its extension); every other name is shown as GRF.
bool is_pcx_path(const char* path);
