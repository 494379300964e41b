// Speed of the drawing that the player waits on: a full-screen flood fill, one tile swap's captures
// and puts, and drawing a bundled picture. Run by hand: build/tests/benchmarks.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/records/display.h"
#include "pictures/grf.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/services/dos_files.h"

namespace {

void start_vga() {
    platform_reset();
    machine_options = MachineOptions{};
    machine_options.has_seed = true;
    char program[] = "TESSARO";
    char letter[] = "V";
    char* argv[] = {program, letter, nullptr};
    init_display(2, argv);
}

void full_screen_flood_fill(benchmark::State& state) {
    start_vga();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, getmaxx(), getmaxy());  // colour 0 is the border: start from a screen without it
    int color = 1;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, color);
        floodfill(320, 175, 0);
        color = color % 14 + 1;
    }
    state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(full_screen_flood_fill);

void tile_swap(benchmark::State& state) {
    start_vga();
    const unsigned size = imagesize(0, 0, 159, 83);
    auto a = std::make_unique<uint8_t[]>(size);
    auto b = std::make_unique<uint8_t[]>(size);
    for (auto _ : state) {
        getimage(0, 0, 158, 82, a.get());
        getimage(159, 83, 317, 165, b.get());
        putimage(159, 83, a.get(), COPY_PUT);
        putimage(0, 0, b.get(), COPY_PUT);
    }
}
BENCHMARK(tile_swap);

void draw_bundled_picture(benchmark::State& state) {
    start_vga();
    dos_set_directory(TESSARO_SOURCE_DIR "/data/pictures");
    for (auto _ : state) {
        render_grf("", "TESSARO.GRF", screen_metrics.bg_color, screen_metrics.fg_color, 1, 1, 0);
    }
}
BENCHMARK(draw_bundled_picture);

}  // namespace

BENCHMARK_MAIN();
