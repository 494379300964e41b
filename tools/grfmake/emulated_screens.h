// The emulated PC as grfmake uses it: the colours its screens show, and a GRF file drawn by the
// game's own renderer in each of the ways the game draws pictures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "tools/grfmake/color_choice.h"
#include "tools/grfmake/screen_check.h"

struct CheckScreen {
    const char* name;
    Machine machine;
    int driver;
    int mode;
    int x_scale;
    int y_scale;
    uint8_t color_scheme;
};

inline constexpr int check_screen_count = 5;
extern const CheckScreen check_screens[check_screen_count];

ScreenColors read_screen_colors();

// Draws `file_name` from host directory `directory` and returns the drawing area. False when the
// renderer ends the program (the file fails its checks).
bool draw_grf(const CheckScreen& screen, const std::string& directory, const std::string& file_name,
              DrawnScreen* drawn, unsigned* paper);
