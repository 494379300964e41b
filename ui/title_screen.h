// The title screen: the name in large shadowed letters over a fan of lines, the credits, "PRESS A
// KEY" with its colour animation, then the title tune until a key or a click.
#pragma once

// Leaves the title on the screen, the standing text settings, and an empty keyboard buffer.
void title_screen();
