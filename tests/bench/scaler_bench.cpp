// Cost of scaling the screen into the window, smooth and sharp: the whole 640 x 350 screen into a
// 1024 x 768 window (a mode change) and one tile's rectangle (what a swap at the scramble prompt
// redraws). Run by hand: build/tests/benchmarks --benchmark_filter=scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/sdl/view_scaler.h"

namespace {

constexpr int screen_w = 640, screen_h = 350, window_w = 1024, window_h = 768;

void scale(benchmark::State& state, Scaling scaling, ScreenRect changed) {
    std::vector<uint32_t> screen(static_cast<size_t>(screen_w) * screen_h);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    std::vector<uint32_t> window(static_cast<size_t>(window_w) * window_h);
    const ViewRect view = view_rect(screen_w, screen_h, window_w, window_h, DesktopOptions{});
    ViewScaler scaler;
    scaler.set(screen_w, screen_h, view, scaling);
    const ViewRect area = scaler.window_rect_of(changed);
    for (auto _ : state) {
        scaler.draw(screen.data(), window.data(), window_w, area);
        benchmark::DoNotOptimize(window.data());
    }
    state.SetItemsProcessed(state.iterations() * area.w * area.h);
}

void scale_whole_screen_smooth(benchmark::State& state) {
    scale(state, Scaling::smooth, {0, 0, screen_w, screen_h});
}
void scale_one_tile_smooth(benchmark::State& state) {
    scale(state, Scaling::smooth, {160, 84, 160, 84});
}
void scale_whole_screen_sharp(benchmark::State& state) {
    scale(state, Scaling::sharp, {0, 0, screen_w, screen_h});
}
BENCHMARK(scale_whole_screen_smooth);
BENCHMARK(scale_one_tile_smooth);
BENCHMARK(scale_whole_screen_sharp);

}  // namespace
