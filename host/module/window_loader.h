// Opens the window through the desktop host's module, loaded only now.
#pragma once

#include <memory>
#include <string>

#include "host/module/window_module.h"

// The module is looked for beside the program (the build tree) and then at its installed place.
// nullptr with a message in *error when it is missing, broken or opens no window.
std::unique_ptr<Host> open_window_host(const DesktopOptions& options, WindowPlacement* placement,
                                       const OutputDestinations& destinations, const WindowTitle* title,
                                       std::string* error);
