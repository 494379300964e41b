/*
 * Answers which graphics modes exist, which drivers a machine's adapter can run, and which linked
 * driver image serves a driver number. It all rests on constant tables searched from the top, so
 * lookups change no state and the pointers they return stay valid for the whole run. Sets of
 * drivers are bit masks indexed by driver number. The questions are separate: a machine may run a
 * driver that has no mode here, as with the 8514.
 */
#include "platform/graphics/gfx_modes.h"

#include "platform/graphics/graphics.h"

namespace {

// The driver must be 0 to 31, since a shift outside that range is undefined; functions taking a
// number from outside test it first.
constexpr unsigned bit(int driver) {
    return 1u << driver;
}

// Driver and mode together form the key, as mode numbers repeat between drivers. A new row also
// takes part in gfx_detected_mode, which may then report it as the driver's best.
constexpr GfxMode mode_table[] = {
    {CGA, CGAC0, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 0},
    {CGA, CGAC1, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 1},
    {CGA, CGAC2, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 2},
    {CGA, CGAC3, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 3},
    {CGA, CGAHI, 640, 200, 2, 1, 0x06, PaletteKind::black_white, 0},
    {MCGA, MCGAC0, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 0},
    {MCGA, MCGAC1, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 1},
    {MCGA, MCGAC2, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 2},
    {MCGA, MCGAC3, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 3},
    {MCGA, MCGAMED, 640, 200, 2, 1, 0x06, PaletteKind::black_white, 0},
    {MCGA, MCGAHI, 640, 480, 2, 1, 0x11, PaletteKind::black_white, 0},
    {EGA, EGALO, 640, 200, 16, 2, 0x0E, PaletteKind::rgbi, 0},
    {EGA, EGAHI, 640, 350, 16, 2, 0x10, PaletteKind::ega, 0},
    {EGA64, EGA64LO, 640, 200, 16, 1, 0x0E, PaletteKind::rgbi, 0},
    {EGA64, EGA64HI, 640, 350, 4, 1, 0x10, PaletteKind::ega4, 0},
    {EGAMONO, EGAMONOHI, 640, 350, 2, 1, 0x0F, PaletteKind::paper_white, 0},
    {HERCMONO, HERCMONOHI, 720, 348, 2, 2, -1, PaletteKind::amber, 0},
    {ATT400, ATT400C0, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 0},
    {ATT400, ATT400C1, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 1},
    {ATT400, ATT400C2, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 2},
    {ATT400, ATT400C3, 320, 200, 4, 1, 0x04, PaletteKind::cga4, 3},
    {ATT400, ATT400MED, 640, 200, 2, 1, 0x06, PaletteKind::black_white, 0},
    {ATT400, ATT400HI, 640, 400, 2, 1, 0x40, PaletteKind::black_white, 0},
    {VGA, VGALO, 640, 200, 16, 2, 0x0E, PaletteKind::rgbi, 0},
    {VGA, VGAMED, 640, 350, 16, 2, 0x10, PaletteKind::ega, 0},
    {VGA, VGAHI, 640, 480, 16, 1, 0x12, PaletteKind::ega, 0},
};

// Keeps the one driver detection names apart from those the adapter can run: a VGA is detected as
// VGA yet runs CGA programs too.
struct MachineAdapter {
    Machine machine;
    int driver;     // what detection reports
    unsigned runs;  // drivers the adapter can run
};

constexpr MachineAdapter machine_adapters[] = {
    {Machine::vga, VGA, bit(VGA) | bit(EGA) | bit(EGA64) | bit(MCGA) | bit(CGA)},
    {Machine::ega, EGA, bit(EGA) | bit(EGA64) | bit(CGA)},
    {Machine::ega64, EGA64, bit(EGA64) | bit(CGA)},
    {Machine::egamono, EGAMONO, bit(EGAMONO)},
    {Machine::cga, CGA, bit(CGA)},
    {Machine::mcga, MCGA, bit(MCGA) | bit(CGA)},
    {Machine::herc, HERCMONO, bit(HERCMONO)},
    {Machine::att, ATT400, bit(ATT400) | bit(CGA)},
    // The 8514 always sat beside a VGA, which still runs the VGA family.
    {Machine::ibm8514, IBM8514, bit(IBM8514) | bit(VGA) | bit(EGA) | bit(EGA64) | bit(MCGA) | bit(CGA)},
};

const MachineAdapter* adapter_of(Machine machine) {
    for (const MachineAdapter& adapter : machine_adapters) {
        if (adapter.machine == machine) return &adapter;
    }
    return nullptr;
}

}  // namespace

// The serves masks of the three images do not overlap, so a driver number finds the same image
// whatever the search order.
const GraphicsDriverImage cga_driver = {"CGA.DRV", CGA, bit(CGA) | bit(MCGA) | bit(ATT400)};
const GraphicsDriverImage ega_vga_driver = {"EGAVGA.DRV", EGA,
                                            bit(EGA) | bit(EGA64) | bit(EGAMONO) | bit(VGA)};
const GraphicsDriverImage herc_driver = {"HERC.DRV", HERCMONO, bit(HERCMONO)};

const GfxMode* gfx_find_mode(int driver, int mode) {
    for (const GfxMode& entry : mode_table) {
        if (entry.driver == driver && entry.mode == mode) return &entry;
    }
    return nullptr;
}

// Compares pixel counts, not colours: EGA64 gets its 640 x 350 mode with 4 colours (224000 pixels)
// over 640 x 200 with 16 (128000). A driver without rows, such as IBM8514, gets 0.
int gfx_detected_mode(int driver) {
    int best = 0;
    long best_pixels = -1;
    for (const GfxMode& entry : mode_table) {
        const long pixels = static_cast<long>(entry.width) * entry.height;
        // Strictly greater, so the earlier row wins a tie.
        if (entry.driver == driver && pixels > best_pixels) {
            best = entry.mode;
            best_pixels = pixels;
        }
    }
    return best;
}

int gfx_machine_driver(Machine machine) {
    const MachineAdapter* adapter = adapter_of(machine);
    return adapter ? adapter->driver : grNotDetected;
}

bool gfx_machine_runs(Machine machine, int driver) {
    const MachineAdapter* adapter = adapter_of(machine);
    // The range test must precede bit(driver). An unknown machine has no adapter and runs nothing.
    return adapter && driver >= 0 && driver < 32 && (adapter->runs & bit(driver)) != 0;
}

uint8_t gfx_text_mode(Machine machine) {
    return machine == Machine::herc || machine == Machine::egamono ? 7 : 3;
}

const GraphicsDriverImage* gfx_linked_driver(int driver) {
    // Rejects numbers that cannot be shifted before the masks are tested.
    if (driver < 0 || driver >= 32) return nullptr;
    for (const GraphicsDriverImage* image : {&cga_driver, &ega_vga_driver, &herc_driver}) {
        if (image->serves & bit(driver)) return image;
    }
    return nullptr;
}

const char* gfx_driver_file(int driver) {
    // Named here because no linked image serves the 8514; without this line its file name would
    // come back as nullptr.
    if (driver == IBM8514) return "IBM8514.DRV";
    const GraphicsDriverImage* image = gfx_linked_driver(driver);
    return image ? image->file_name : nullptr;
}
