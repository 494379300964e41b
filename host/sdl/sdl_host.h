// The desktop host: a real window, the keyboard, the mouse and speaker sound through SDL2.
#pragma once

#include <memory>
#include <string>

#include "host/desktop_options.h"
#include "host/outputs/run_outputs.h"
#include "platform/host.h"

// nullptr (with a message in *error) when no window can be opened. While the host lives it keeps
// *placement (which must outlive it) up to date with where the player has the window, and shows
// *title (when given, it too must outlive the host) in the window's title bar. Its outputs go to
// `destinations`.
std::unique_ptr<Host> create_sdl_host(const DesktopOptions& options, WindowPlacement* placement,
                                      std::string* error, const OutputDestinations& destinations = {},
                                      const WindowTitle* title = nullptr);
