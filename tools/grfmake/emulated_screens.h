// The emulated PC as grfmake uses it: the colours its screens show, and a GRF file drawn by the
// game's own renderer in each of the ways the game draws pictures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "tools/grfmake/color_choice.h"
#include "tools/grfmake/screen_check.h"

// A screen the game draws pictures on: the emulated machine and the option letter that starts it,
// so the profile (scales, colour scheme) comes from the game's own start-up.
struct CheckScreen {
    const char* name;
    Machine machine;
    char letter;
};

inline constexpr int check_screen_count = 5;
extern const CheckScreen check_screens[check_screen_count];

ScreenColors read_screen_colors();

// Draws `file_name` from host directory `directory` and returns the drawing area. False when the
// renderer ends the program (the file fails its checks).
bool draw_grf(const CheckScreen& screen, const std::string& directory, const std::string& file_name,
              DrawnScreen* drawn, unsigned* paper);
