// The GRF picture renderer.
#pragma once

#include <cstdint>

// Draws one GRF file on the active page; a file that does not open or fails its checks ends the
// program through fatal_exit (after drawing it, for failed checks).
void render_grf(const char* status_text, const char* path, int ink_color, int paper_color, int x_scale,
                int y_scale, uint8_t color_scheme);
