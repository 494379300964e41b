// The adapters' graphics modes and the three drivers linked into the program.
#pragma once

#include <cstdint>

#include "platform/machine.h"

// How a mode turns its colour numbers into what the monitor shows.
enum class PaletteKind {
    ega,   // sixteen registers of 6-bit rgbRGB values (350- and 480-line monitor)
    rgbi,  // sixteen registers read as RGBI (200-line, CGA-type monitor: bit 4 is intensity)
    ega4,  // four registers of rgbRGB values (EGA with 64K in its 350-line mode)
    cga4,  // background register plus one of the four fixed CGA palettes
    black_white,
    amber,       // Hercules monochrome monitor
    paper_white  // EGA monochrome monitor
};

struct GfxMode {
    int driver;
    int mode;
    int width;
    int height;
    int colors;
    int pages;
    int bios_mode;  // -1: the BIOS has no number for it and keeps the byte it had
    PaletteKind palette;
    int cga_palette;  // cga4 only: palette 0 to 3
};

// nullptr when `driver` offers no such mode (or is not one this program can run).
const GfxMode* gfx_find_mode(int driver, int mode);
// The mode detection reports for a driver: its highest-resolution mode.
int gfx_detected_mode(int driver);
// The driver number detection reports for a machine; grNotDetected for none.
int gfx_machine_driver(Machine machine);
// Whether the adapter of `machine` runs `driver`.
bool gfx_machine_runs(Machine machine, int driver);
// BIOS text mode of the machine: 7 on the monochrome adapters, 3 elsewhere.
uint8_t gfx_text_mode(Machine machine);

// A linked driver: which driver numbers it serves, and the file it would be loaded from.
struct GraphicsDriverImage {
    const char* file_name;
    int first_driver;  // the number registerdriver reports
    unsigned serves;   // bit per driver number
};

// The linked driver that serves `driver`, or nullptr when none does.
const GraphicsDriverImage* gfx_linked_driver(int driver);
// "<NAME>.DRV" looked for when the driver is not registered; nullptr for an unknown driver number.
const char* gfx_driver_file(int driver);
