// Speed of a print in wall-clock time, which the emulated clock does not count: reading the screen
// into the byte stream, the emulated printer's page, and writing the page as a PNG. Run by hand:
// build/tests/benchmarks --benchmark_filter=print.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "host/outputs/delivering_host.h"
#include "pictures/grf.h"
#include "platform/devices/dot_matrix_printer.h"
#include "platform/devices/printer_ports.h"
#include "platform/formats/png_file.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/services/dos_files.h"
#include "print/screen_print.h"

namespace {

// The print looks at the keyboard between bands: nobody presses a key.
class NoKeys : public DeliveringHost {
  public:
    NoKeys() : DeliveringHost({}) {}
    HostInput poll(const MachineView&) override { return HostInput{}; }
    void time_passed(const MachineView&) override {}
    void speaker_changed(int64_t, bool, uint16_t) override {}
};
NoKeys no_keys;

// LPT1's raw stream to `path`; "" for the emulated printer again.
void lpt1_to(const std::string& path) {
    printer_port_output[0] = path.empty() ? PortOutput::printer : PortOutput::bytes;
    OutputDestinations destinations;
    destinations.port[0] = path;
    no_keys.deliver_to(destinations);
}

// A bundled picture on a VGA screen, drawn at once.
void start_picture() {
    platform_reset();
    machine_options = MachineOptions{};
    machine_options.has_seed = true;
    machine_options.speed = DrawSpeed::fast;
    char program[] = "TESSARO";
    char letter[] = "V";
    char* argv[] = {program, letter, nullptr};
    init_display(2, argv);
    dos_set_directory(TESSARO_SOURCE_DIR "/data/pictures");
    render_grf("", "CASTLE.GRF", screen_metrics.bg_color, screen_metrics.fg_color, 1, 1, 0);
    host_install(&no_keys);
}

// The whole screen's print as the printer receives it.
std::vector<uint8_t> screen_stream() {
    start_picture();
    const std::string path = (std::filesystem::temp_directory_path() / "tessaro-print-bench.prn").string();
    std::remove(path.c_str());
    lpt1_to(path);
    screen_print(0, 0, screen_metrics.max_x, screen_metrics.max_y, 0);
    lpt1_to("");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    return bytes;
}

void print_reading_the_screen(benchmark::State& state) {
    start_picture();
    lpt1_to("/dev/null");
    for (auto _ : state)
        screen_print(0, 0, screen_metrics.max_x, screen_metrics.max_y, 0);
    lpt1_to("");
    state.SetItemsProcessed(state.iterations() * 640 * 352);
}
BENCHMARK(print_reading_the_screen)->Unit(benchmark::kMillisecond);

void print_emulated_printer_page(benchmark::State& state) {
    const std::vector<uint8_t> stream = screen_stream();
    for (auto _ : state) {
        DotMatrixPrinter printer;
        for (uint8_t byte : stream)
            printer.receive(byte);
        benchmark::DoNotOptimize(printer.take_page());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(print_emulated_printer_page)->Unit(benchmark::kMillisecond);

void print_page_png(benchmark::State& state) {
    DotMatrixPrinter printer;
    for (uint8_t byte : screen_stream())
        printer.receive(byte);
    const PrinterPage page = printer.take_page();
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state)
        benchmark::DoNotOptimize(png_write_bilevel(sink, page));
    std::fclose(sink);
}
BENCHMARK(print_page_png)->Unit(benchmark::kMillisecond);

}  // namespace
