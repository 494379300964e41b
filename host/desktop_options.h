// Window options of the desktop host.
#pragma once

struct DesktopOptions {
    bool fullscreen = false;
    int scale = 0;  // initial window size as a multiple of the picture; 0: fit the desktop
    bool integer_scaling = false;
    bool no_aspect = false;
};
