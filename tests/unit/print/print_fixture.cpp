/*
 * Sets up screen, printers and trace for the printing tests, and turns printed output back into
 * values a test can compare. The set-up sends the pages of both ports to the case's directory and
 * opens the trace before the host is installed; starting a screen is left to the test. A page
 * comes back either from a PNG or from an emulated printer fed with bytes, and both give a
 * PrinterPage that can be sampled dot by dot.
 */
#include "print_fixture.h"

#include <fstream>
#include <iterator>

#include "platform/devices/dot_matrix_printer.h"
#include "platform/devices/printer_ports.h"
#include "platform/formats/png_file.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/recording/trace.h"
#include "support/picture.h"
#include "support/printer_routing.h"

namespace {
// Where the printer puts things on the sheet, in page pixels: the line begins 1/4 inch from the left
// edge, a dot is 1/72 inch across.
constexpr long left_margin_px = page_dpi / 4;
// At 360 dpi a dot is 5 pixels across and this is 2, its middle pixel.
constexpr long dot_middle_px = page_dpi / 72 / 2;
}  // namespace

HostInput PrintHost::poll(const MachineView& machine) {
    if (batches.empty() && machine.deadline_us != no_deadline) {
        ++polls;
        return HostInput{};
    }
    return TestHost::poll(machine);
}

void PrintTest::SetUp() {
    TessaroTest::SetUp();
    route_printers(host, "", "", temp_dir().string());
    trace = TraceLog(temp_path("trace.jsonl").string());
    ASSERT_TRUE(trace_open(trace.path()));
    host_install(&host);
}

void PrintTest::start_screen(bool cga) {
    machine_options.machine = cga ? Machine::cga : Machine::vga;
    registerdriver(&cga_driver);
    registerdriver(&ega_vga_driver);
    int driver = cga ? CGA : VGA;
    int mode = cga ? CGAC0 : VGAMED;
    initgraph(&driver, &mode, "");
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(graphresult(), grOk);
}

// A file that cannot be opened reads as empty, without a test failure.
std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool read_page(const std::filesystem::path& path, PrinterPage* page, int* dpi) {
    PngRgb picture;
    std::string error;
    if (!png_read_rgb(path.string(), &picture, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    page->width = picture.width;
    page->height = picture.height;
    page->dots_per_inch = png_declared_dpi(path.string());
    page->rows.assign(static_cast<size_t>(picture.height),
                      std::vector<uint8_t>(static_cast<size_t>(picture.width)));
    // Pixels come row after row, three bytes each; the first byte alone decides, and below 128 it
    // counts as ink.
    for (size_t i = 0; i < picture.rgb.size() / 3; ++i)
        page->rows[i / page->width][i % page->width] = picture.rgb[3 * i] < 128 ? 1 : 0;
    if (dpi != nullptr) *dpi = page->dots_per_inch;
    return true;
}

std::vector<std::string> dots(const PrinterPage& page, long x720, long y216, int columns, int across,
                              int rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        // Rounds down to whole pixels: at 360 dpi a y216 of 108 gives 180 + 2 = 182, and the next
        // row 185 + 2 = 187.
        const long y = (y216 + 3L * r) * page_dpi / 216 + dot_middle_px;
        for (int c = 0; c < columns; ++c) {
            const long x =
                left_margin_px + (x720 + static_cast<long>(across) * c) * page_dpi / 720 + dot_middle_px;
            // A position off the sheet gives '.', so it never indexes outside the rows.
            const bool inside = x >= 0 && x < page.width && y >= 0 && y < page.height;
            line += inside && page.black(static_cast<int>(x), static_cast<int>(y)) ? '#' : '.';
        }
        out.push_back(line);
    }
    return out;
}

std::vector<PrinterPage> print_stream(const std::vector<uint8_t>& bytes) {
    DotMatrixPrinter printer;
    std::vector<PrinterPage> pages;
    for (uint8_t byte : bytes) {
        printer.receive(byte);
        while (printer.has_page())
            pages.push_back(printer.take_page());
    }
    return pages;
}
