// Window options of the desktop host, and where its window ended up.
#pragma once

#include <cstdint>
#include <string>

struct DesktopOptions {
    bool fullscreen = false;
    int scale = 0;  // initial window size as a multiple of the picture; 0: `width` x `height`
    int width = 0;  // initial window size; 0: fit the desktop
    int height = 0;
    // Place the window's frame at (x, y) when its picture is then wholly on a display; else centre it.
    bool has_position = false;
    int x = 0;
    int y = 0;
    bool maximized = false;  // open maximized, going back to the size and place above
    bool integer_scaling = false;
    bool no_aspect = false;
    // When the program started, on the steady clock (`steady_clock_us`): the PC was switched on
    // then. 0: not known, and the PC starts with the window.
    int64_t program_started_us = 0;
};

// The window as the player left it: the place of its frame (the window manager's border around it)
// and the size of its picture area out of full screen and out of maximized, and whether it was in
// full screen or maximized. The desktop host keeps it up to date while the window is open.
struct WindowPlacement {
    bool known = false;  // false until a window opened
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool maximized = false;
};

// What the window's title says. The program writes it as the game goes (the picture, the level,
// the best grade kept and the puzzle's code); the desktop host shows it when it changes, the web
// host beside its canvas.
struct WindowTitle {
    std::string text = "Tessaro";
};
