// The mouse driver's arrow as the hosts draw it over the screen, tip at the top left: 'o' the
// colour-0 outline, '#' the body in the pointer's colour, ' ' the screen showing through.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 17> pointer_shape = {
    "o",        "oo",       "o#o",       "o##o",       "o###o",       "o####o",
    "o#####o",  "o######o", "o#######o", "o########o", "o#####ooooo", "o##o##o",
    "o#o o##o", "oo  o##o", "o    o##o", "     o##o",  "      oo",
};

inline constexpr int pointer_shape_width = 11;
