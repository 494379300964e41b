// The kit's PCX operations over the emulated adapters: display types and their video modes, palettes
// in each type's own form, and the file decoded onto a page.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/graphics/adapter_access.h"
#include "platform/graphics/gfx_palette.h"
#include "platform/kit/kit.h"
#include "platform/kit/pcx_colors.h"
#include "platform/kit/pcx_decode.h"
#include "platform/recording/trace.h"
#include "platform/services/dos_files.h"

namespace {

constexpr int type_count = 22;
constexpr int hercules_type = 9;
constexpr int cga_four_type = 0;
constexpr int cga_two_type = 1;

enum class PaletteForm { none, cga_four, cga_two, ega_200, ega_350 };

struct DisplayType {
    int type;
    const char* name;
    int bios_mode;  // -1: Hercules, which the BIOS does not know
    int width, height;
    PaletteForm form;
};

constexpr DisplayType display_types[] = {
    {0, "CGA 320x200x4", 0x04, 320, 200, PaletteForm::cga_four},
    {1, "CGA 640x200x2", 0x06, 640, 200, PaletteForm::cga_two},
    {3, "EGA 640x200x16", 0x0E, 640, 200, PaletteForm::ega_200},
    {4, "EGA 640x350x2", 0x0F, 640, 350, PaletteForm::none},
    {5, "EGA 640x350x16", 0x10, 640, 350, PaletteForm::ega_350},
    {6, "VGA 640x480x2", 0x11, 640, 480, PaletteForm::none},
    {9, "Hercules 720x348x2", -1, 720, 348, PaletteForm::none},
};

// The palette buffer: the type it was read for, the count of bytes that follow, then those bytes:
// background and palette (CGA four colours), the foreground (CGA two colours), or sixteen register
// values and the overscan (EGA). A count of 0 comes from a file that holds no picture: nothing to load.
constexpr int form_type = 0;
constexpr int form_count = 1;
constexpr int form_data = 2;
constexpr int ega_registers = 16;

struct PcxKit {
    int type = -1;  // the current display type; -1 before any is set
};
PcxKit pcx_kit;

const DisplayType* display_of(int type) {
    for (const DisplayType& d : display_types) {
        if (d.type == type) return &d;
    }
    return nullptr;
}

int traced(const char* op, int type, int result) {
    TraceEvent("kit").field("op", op).field("type", type).field("result", result);
    return result;
}

class DosFileSource : public PcxSource {
  public:
    explicit DosFileSource(DosFile* file) : file_(file) {}
    size_t read(uint8_t* out, size_t count) override { return dos_read(out, count, file_); }

  private:
    DosFile* file_;
};

// The file's header, or its picture within `width` x `height` when `whole` is true.
PcxError read_file(const char* path, bool whole, int width, int height, PcxPicture* picture) {
    DosFile* file = path ? dos_open(path) : nullptr;
    if (!file) return PcxError::unreadable;
    DosFileSource source(file);
    const PcxError error =
        whole ? pcx_decode(source, width, height, picture) : pcx_read_header(source, picture);
    dos_close(file);
    return error;
}

bool file_opens(const char* path) {
    DosFile* file = path ? dos_open(path) : nullptr;
    if (file) dos_close(file);
    return file != nullptr;
}

bool few_colors(const PcxPicture& p) {
    return p.colors == PcxColors::header || p.colors == PcxColors::cga;
}

// The 6-bit value of the EGA colour nearest to each channel's level.
uint8_t ega_value(const Rgb& c) {
    auto level = [](uint8_t v) { return (v + 42) / 85; };
    const int r = level(c.r), g = level(c.g), b = level(c.b);
    return static_cast<uint8_t>(((r & 2) << 1) | (g & 2) | ((b & 2) >> 1) | ((r & 1) << 5) | ((g & 1) << 4) |
                                ((b & 1) << 3));
}

// The RGBI colour (0-15) nearest to `c`, and its register value on a 200-line screen.
int rgbi_index(const Rgb& c) {
    Rgb colors[16];
    for (int i = 0; i < 16; ++i)
        colors[i] = gfx_rgbi_color(i);
    return nearest_color(c.r, c.g, c.b, colors, 16);
}
uint8_t rgbi_register(int index) {
    return static_cast<uint8_t>((index & 7) | ((index & 8) << 1));
}

bool read_cga_four(const char* path, const DisplayType& d, uint8_t* data) {
    PcxPicture p;
    if (read_file(path, false, 0, 0, &p) != PcxError::none) return false;
    if (p.colors != PcxColors::cga) {
        if (read_file(path, true, d.width, d.height, &p) != PcxError::none) return false;
        const std::vector<uint8_t> rgb = pcx_rgb(p);
        choose_cga_colors(rgb.data(), rgb.size() / 3, &p.cga_background, &p.cga_palette);
    }
    data[0] = static_cast<uint8_t>(p.cga_background);
    data[1] = static_cast<uint8_t>(p.cga_palette);
    return true;
}

bool read_cga_two(const char* path, uint8_t* data) {
    PcxPicture p;
    if (read_file(path, false, 0, 0, &p) != PcxError::none) return false;
    // A two-colour file shows in its own foreground; anything else is dithered to black and white.
    data[0] = p.color_count == 2 ? static_cast<uint8_t>(rgbi_index(p.palette[1])) : 15;
    return true;
}

// The colour of each register for a picture of few colours: its own colours first, then the rest of
// the header's sixteen when the header gives them, else the adapter's usual colours, so the game's
// text and menus in colours the picture does not use still show.
void register_colors(const PcxPicture& p, Rgb colors[ega_registers]) {
    const uint8_t* rest = p.header.palette + 3 * p.color_count;
    const uint8_t* end = std::end(p.header.palette);
    const bool header_gives_rest =
        p.colors == PcxColors::header && std::any_of(rest, end, [](uint8_t b) { return b != 0; });
    for (int i = 0; i < ega_registers; ++i) {
        if (i < p.color_count)
            colors[i] = p.palette[i];
        else if (header_gives_rest)
            colors[i] =
                Rgb{p.header.palette[3 * i], p.header.palette[3 * i + 1], p.header.palette[3 * i + 2]};
        else
            colors[i] = gfx_rgbi_color(i);
    }
}

bool read_ega(const char* path, const DisplayType& d, uint8_t* data) {
    PcxPicture p;
    if (read_file(path, false, 0, 0, &p) != PcxError::none) return false;
    std::memset(data, 0, ega_registers + 1);
    if (few_colors(p) && p.color_count <= ega_registers) {
        Rgb colors[ega_registers];
        register_colors(p, colors);
        for (int i = 0; i < ega_registers; ++i) {
            data[i] =
                d.form == PaletteForm::ega_350 ? ega_value(colors[i]) : rgbi_register(rgbi_index(colors[i]));
        }
        return true;
    }
    if (d.form == PaletteForm::ega_200) {
        // A 200-line screen has sixteen colours in all: each of them, in their usual order.
        for (int i = 0; i < ega_registers; ++i)
            data[i] = rgbi_register(i);
        return read_file(path, true, d.width, d.height, &p) == PcxError::none;
    }
    if (read_file(path, true, d.width, d.height, &p) != PcxError::none) return false;
    const std::vector<uint8_t> rgb = pcx_rgb(p);
    choose_ega_colors(rgb.data(), rgb.size() / 3, data);
    return true;
}

// Whether the file's colour numbers are the adapter's own, written as they are.
bool written_as_is(const PcxPicture& p, int screen_colors) {
    if (!few_colors(p)) return false;
    if (screen_colors == 4) return p.colors == PcxColors::cga;
    return p.color_count <= screen_colors;
}

bool in_required_mode(const DisplayType& d) {
    if (d.type == hercules_type)
        return adapter_is_hercules_graphics() && (adapter_hercules_config_value() & 1) != 0;
    return adapter_bios_mode() == d.bios_mode;
}

int display_file(const char* path, int x, int y, int page) {
    const DisplayType* d = display_of(pcx_kit.type);
    if (!d || !in_required_mode(*d)) return 1;
    const AdapterPage screen = adapter_page(page);
    if (!screen.pixels || x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 1;
    PcxPicture p;
    if (read_file(path, true, screen.width - x, screen.height - y, &p) != PcxError::none) return 1;
    std::vector<uint8_t> colors = p.pixels;
    if (!written_as_is(p, screen.colors)) {
        Rgb targets[16];
        adapter_colors(targets);
        if (screen.colors == 2) {
            targets[0] = Rgb{0, 0, 0};
            targets[1] = Rgb{255, 255, 255};
        }
        const std::vector<uint8_t> rgb = pcx_rgb(p);
        colors.assign(static_cast<size_t>(p.width) * p.height, 0);
        dither_to(rgb.data(), p.width, p.height, targets, screen.colors, colors.data());
    }
    const int top_color = screen.colors - 1;
    for (int row = 0; row < p.height; ++row) {
        uint8_t* out = screen.pixels + static_cast<size_t>(y + row) * screen.width + x;
        const uint8_t* in = colors.data() + static_cast<size_t>(row) * p.width;
        for (int col = 0; col < p.width; ++col)
            out[col] = static_cast<uint8_t>(in[col] & top_color);
    }
    adapter_page_written(page, static_cast<long>(p.width) * p.height);
    return 0;
}

}  // namespace

int kit_pcx_set_display(int type) {
    const bool exists = type >= 0 && type < type_count;
    if (exists) pcx_kit.type = type;
    return traced("pcx_set_display", type, exists ? 0 : 1);
}

int kit_pcx_select_page(int mode) {
    adapter_hercules_config(static_cast<uint8_t>(mode));
    return traced("pcx_select_page", pcx_kit.type, 0);
}

int kit_pcx_read_palette(int type, const char* path, uint8_t* palette) {
    const DisplayType* d = display_of(type);
    if (!d || !palette) return traced("pcx_read_palette", type, 1);
    if (d->form == PaletteForm::none) return traced("pcx_read_palette", type, 0);
    uint8_t data[ega_registers + 1] = {};
    bool read = false;
    int count = 0;
    switch (d->form) {
        case PaletteForm::cga_four:
            read = read_cga_four(path, *d, data);
            count = 2;
            break;
        case PaletteForm::cga_two:
            read = read_cga_two(path, data);
            count = 1;
            break;
        case PaletteForm::ega_200:
        case PaletteForm::ega_350:
            read = read_ega(path, *d, data);
            count = ega_registers + 1;
            break;
        case PaletteForm::none:
            break;
    }
    // A file that opens but holds no picture the kit can show keeps the adapter's colours: the display
    // step is the one that refuses it, after the screen is cleared and the file's name shown.
    if (!read && !file_opens(path)) return traced("pcx_read_palette", type, 1);
    if (!read) count = 0;
    palette[form_type] = static_cast<uint8_t>(type);
    palette[form_count] = static_cast<uint8_t>(count);
    std::memcpy(palette + form_data, data, static_cast<size_t>(count));
    return traced("pcx_read_palette", type, 0);
}

int kit_pcx_set_palette(const uint8_t* palette) {
    const DisplayType* d = display_of(pcx_kit.type);
    if (!d || !palette || d->form == PaletteForm::none || palette[form_type] != d->type)
        return traced("pcx_set_palette", pcx_kit.type, 1);
    const uint8_t* data = palette + form_data;
    // Read from a file that holds no picture: the adapter keeps its colours.
    if (palette[form_count] == 0) return traced("pcx_set_palette", pcx_kit.type, 0);
    if (d->type == cga_four_type) {
        // Colour select: background in bits 0-3, intensity in bit 4, palette in bit 5.
        adapter_cga_select(
            static_cast<uint8_t>((data[0] & 0x0F) | ((data[1] & 2) << 3) | ((data[1] & 1) << 5)));
    } else if (d->type == cga_two_type) {
        adapter_cga_select(static_cast<uint8_t>(data[0] & 0x0F));
    } else {
        // The emulated screen has no border, so the overscan byte has nowhere to go.
        adapter_load_registers(data);
    }
    return traced("pcx_set_palette", pcx_kit.type, 0);
}

int kit_pcx_display_file(const char* path, int x, int y, int page) {
    return traced("pcx_display_file", pcx_kit.type, display_file(path, x, y, page));
}

void kit_pcx_reset() {
    pcx_kit = PcxKit{};
}
