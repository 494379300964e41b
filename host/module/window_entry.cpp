// The module's entry, which the program finds with dlsym.
#include "host/module/window_module.h"

#include "host/sdl/sdl_host.h"

extern "C" __attribute__((visibility("default"))) Host* tessaro_open_window(
    const DesktopOptions* options, WindowPlacement* placement, std::string* error,
    const OutputDestinations* destinations, const WindowTitle* title) {
    return create_sdl_host(*options, placement, error, *destinations, title).release();
}
