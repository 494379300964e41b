// Drivers, detection, mode changes and the result code.
#include <string>

#include "platform/graphics/gfx_palette.h"
#include "platform/graphics/gfx_state.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/services/bios.h"
#include "platform/services/dos_files.h"

namespace {

// Compares addresses, not contents, so a copy of a linked image is refused. Null matches none of
// the three, which lets registerdriver dereference the pointer after this check.
bool is_linked_image(const GraphicsDriverImage* driver) {
    return driver == &cga_driver || driver == &ega_vga_driver || driver == &herc_driver;
}

// A driver that was not registered would be loaded from its file. We link every driver we have,
// so a file that is there cannot be one of ours.
int look_for_driver_file(int driver, const char* path) {
    // Both outcomes are failures: grFileNotFound when the file can't be opened, grInvalidDriver
    // when it can or when the number has no file name.
    const char* file = gfx_driver_file(driver);
    if (!file) return grInvalidDriver;
    std::string name = path ? path : "";
    // "BGI" gains a backslash before the file name, while "C:" and "BGI/" are used as they are. An
    // empty path leaves the bare file name.
    if (!name.empty() && name.back() != '\\' && name.back() != '/' && name.back() != ':') name += '\\';
    name += file;
    DosFile* found = dos_open(name.c_str());
    if (!found) return grFileNotFound;
    dos_close(found);
    return grInvalidDriver;
}

void enter_mode(const GfxMode& mode) {
    GraphicsState& g = graphics_state;
    g.mode = &mode;
    for (int page = 0; page < 2; ++page) {
        // One byte per pixel, so a 720 x 348 page takes 250560 bytes. A page the mode lacks
        // becomes empty, and assign also blanks pages kept from an earlier mode.
        const size_t size = page < mode.pages ? static_cast<size_t>(mode.width) * mode.height : 0;
        g.pages[page].assign(size, 0);
    }
    gfx_default_palette(mode, g.palette);
    gfx_default_palette(mode, g.registers);
    gfx_default_settings();
    // The Hercules driver allows graphics and maps the second page, which its two pages need.
    if (mode.driver == HERCMONO) g.hercules_config = 3;
    // A negative number marks a mode the BIOS can't set, so the call is skipped.
    if (mode.bios_mode >= 0) bios_set_video_mode(static_cast<uint8_t>(mode.bios_mode));
    gfx_frame_changed();
}

}  // namespace

int registerdriver(const GraphicsDriverImage* driver) {
    if (!is_linked_image(driver)) {
        gfx_fail(grInvalidDriver);
        return grInvalidDriver;
    }
    // Adds this image's bits to those already registered, so registering it twice changes nothing.
    // initgraph tests these bits.
    graphics_state.registered |= driver->serves;
    return driver->first_driver;
}

void detectgraph(int* driver, int* mode) {
    const int found = gfx_machine_driver(machine_options.machine);
    // A negative result is an error code: it is recorded for graphresult and also stored in
    // *driver, and *mode stays untouched.
    if (found < 0) gfx_fail(found);
    if (driver) *driver = found;
    if (mode && found >= 0) *mode = gfx_detected_mode(found);
}

void initgraph(int* driver, int* mode, const char* path) {
    if (!driver || !mode) {
        gfx_fail(grError);
        return;
    }
    if (*driver == DETECT) {
        detectgraph(driver, mode);
        // detectgraph has already recorded the failure.
        if (*driver < 0) return;
    }
    const int wanted = *driver;
    if (wanted < 0) {
        gfx_fail(grNotDetected);
        return;
    }
    const GraphicsDriverImage* image = gfx_linked_driver(wanted);
    // Being linked is not enough: the image must also have gone through registerdriver.
    if (!image || (graphics_state.registered & image->serves) == 0) {
        gfx_fail(look_for_driver_file(wanted, path));
        return;
    }
    if (!gfx_machine_runs(machine_options.machine, wanted)) {
        gfx_fail(grNotDetected);
        return;
    }
    const GfxMode* found = gfx_find_mode(wanted, *mode);
    if (!found) {
        gfx_fail(grInvalidMode);
        return;
    }
    // Saved only when no graphics mode is active, and before enter_mode changes the BIOS mode. A
    // second initgraph without closegraph thus keeps the text mode to return to.
    if (!graphics_state.mode) graphics_state.text_mode = bios_video_mode();
    enter_mode(*found);
    graphics_state.result = grOk;
}

// Reading the code clears it, so a second call in a row returns grOk. Callers that need it twice
// must keep it.
int graphresult() {
    const int code = graphics_state.result;
    graphics_state.result = grOk;
    return code;
}

const char* grapherrormsg(int code) {
    switch (code) {
        case grOk:
            return "No error";
        case grNoInitGraph:
            return "Graphics not initialized";
        case grNotDetected:
            return "No graphics adapter that runs this driver";
        case grFileNotFound:
            return "Driver file not found";
        case grInvalidDriver:
            return "Invalid driver";
        case grNoLoadMem:
            return "Not enough memory to load the driver";
        case grNoScanMem:
            return "Out of memory in scan fill";
        case grNoFloodMem:
            return "Out of memory in flood fill";
        case grFontNotFound:
            return "Font file not found";
        case grNoFontMem:
            return "Not enough memory to load the font";
        case grInvalidMode:
            return "Invalid graphics mode for this driver";
        case grError:
            return "Graphics error";
        case grIOerror:
            return "Graphics input/output error";
        case grInvalidFont:
            return "Invalid font file";
        case grInvalidFontNum:
            return "Invalid font number";
        case grInvalidPage:
            return "Invalid page number";
        default:
            return "Unknown graphics error";
    }
}

void setgraphmode(int mode) {
    if (!gfx_ready()) return;
    const GfxMode* found = gfx_find_mode(graphics_state.mode->driver, mode);
    if (!found) {
        gfx_fail(grInvalidMode);
        return;
    }
    // Even for the mode already set, this blanks the pages and restores the default palette and
    // settings. The saved text mode is untouched.
    enter_mode(*found);
}

int getgraphmode() {
    return graphics_state.mode ? graphics_state.mode->mode : grNoInitGraph;
}

void closegraph() {
    GraphicsState& g = graphics_state;
    // Without an active mode there is nothing to restore, so a repeated call leaves the BIOS mode
    // alone.
    if (!g.mode) return;
    g.mode = nullptr;
    for (std::vector<uint8_t>& page : g.pages)
        std::vector<uint8_t>().swap(page);
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(g.fill_region);
    bios_set_video_mode(g.text_mode);
    gfx_frame_changed();
}

void graphics_reset() {
    const uint64_t generation = graphics_state.generation;
    graphics_state = GraphicsState{};
    // The count carries on across the reset, say from 41 to 42, so a host comparing it with its
    // last value sees a change.
    graphics_state.generation = generation + 1;
}
