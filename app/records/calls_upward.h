// The calls that go up the design: a lower part of the game asks a higher one to act. Each is
// declared here, below both, so that the lower part includes nothing above its own layer; the higher
// part defines it (see docs/architecture.md).
#pragma once

// Play input: Esc opens the main menu. Defined in ui/main_menu.cpp.
void main_menu();
