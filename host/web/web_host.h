// The web host: the emulated screen on the page's canvas, the PC keyboard and mouse from the
// page's events, the speaker through WebAudio, and the emulated clock kept in step with the
// browser's. Every wait returns to the browser through Asyncify, so a waiting game costs the tab
// nothing. The page's side of it is host/web/page/web_host.mjs.
#pragma once

#include <memory>

#include "host/desktop_options.h"
#include "host/outputs/run_outputs.h"
#include "platform/host.h"

// Its outputs go to `destinations`: page files in the page's file system, which the page offers.
// The words of *title (when given, it must outlive the host) are shown beside the canvas.
std::unique_ptr<Host> create_web_host(const OutputDestinations& destinations,
                                      const WindowTitle* title = nullptr);

// Tells the page the run ended when the program refused to start before any host was made.
void web_start_refused(int status);
