// The title screen: the name in large shadowed letters over a fan of lines, the credits, "PRESS A
// KEY" with its colour animation, then the title tune until a key or a click.
#pragma once

#include <cstdint>

// The credit lines under the heading, each in a slot of 40 characters.
using TitleCredits = char[8][40];
// They tell how to play with the mouse on (1) or off.
const TitleCredits& title_credits(uint8_t mouse_on);

// Leaves the title on the screen, the standing text settings, and an empty keyboard buffer.
void title_screen();
