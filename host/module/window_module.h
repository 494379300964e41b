// The desktop host lives in a module of its own (tessaro-window.so) so that a headless run or an
// import never loads SDL and the window system's libraries. The program and the module are built
// together, so the entry may pass C++ types.
#pragma once

#include <string>

#include "host/desktop_options.h"
#include "host/outputs/run_outputs.h"
#include "platform/host.h"

inline constexpr const char* window_module_file = "tessaro-window.so";
inline constexpr const char* window_module_entry = "tessaro_open_window";

// The module's one entry: a new host the caller owns, or nullptr with a message in *error.
extern "C" {
using OpenWindowFn = Host* (*)(const DesktopOptions* options, WindowPlacement* placement, std::string* error,
                               const OutputDestinations* destinations, const WindowTitle* title);
}
