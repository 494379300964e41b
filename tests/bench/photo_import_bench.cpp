// What a photograph costs the import, hostile ones included: CPU time a read, and the peak memory
// it took (counter peak_MB). Every one must stay within 64 MB and a few seconds, or be refused.
// Run by hand: build/tests/benchmarks --benchmark_filter=Photo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/hostile_photos.h"
#include "tools/pcxmake/photo_input.h"

namespace {

// The file is written once before the timed loop, so the timing covers reading and not making the
// photo. What read_photo returns is not checked: a refusal is measured just like a successful
// read.
void read_file(benchmark::State& state, const std::string& name, const std::string& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / ("tessaro-bench-" + name)).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first read opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    size_t peak = 0;
    for (auto _ : state) {
        RgbPicture photo;
        std::string error;
        // Keeps the largest growth of all iterations; photo and error are new in each, so no read
        // starts with storage left by the one before.
        peak = std::max(
            peak, peak_memory_growth([&] { benchmark::DoNotOptimize(read_photo(path, &photo, &error)); }));
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024 * 1024);
    std::filesystem::remove(path);
}

// 16384 x 16384 is 268,435,456 pixels: at three bytes each, 768 MB, twelve times the 64 MB limit.
void PhotoPngOfZeros16384(benchmark::State& state) {
    read_file(state, "zeros.png", zero_png(16384, 16384, false));
}
BENCHMARK(PhotoPngOfZeros16384)->Unit(benchmark::kMillisecond);

void PhotoInterlacedPngOfZeros16384(benchmark::State& state) {
    read_file(state, "interlaced.png", zero_png(16384, 16384, true));
}
BENCHMARK(PhotoInterlacedPngOfZeros16384)->Unit(benchmark::kMillisecond);

void PhotoBaselineJpeg16384(benchmark::State& state) {
    read_file(state, "blank.jpg", blank_jpeg(16384, 16384));
}
BENCHMARK(PhotoBaselineJpeg16384)->Unit(benchmark::kMillisecond);

void PhotoBaselineJpegCut(benchmark::State& state) {
    // At most the first 312 bytes are kept, so the file ends early.
    read_file(state, "cut.jpg", blank_jpeg(16384, 16384).substr(0, 312));
}
BENCHMARK(PhotoBaselineJpegCut)->Unit(benchmark::kMillisecond);

void PhotoProgressiveJpegOfEmptyScans16384(benchmark::State& state) {
    read_file(state, "scans.jpg", empty_scans_jpeg(16384, 16384, 10000));
}
BENCHMARK(PhotoProgressiveJpegOfEmptyScans16384)->Unit(benchmark::kMillisecond);

// The same 10000 over 16 million pixels, about a seventeenth of the case above.
void PhotoProgressiveJpegOfEmptyScans4000(benchmark::State& state) {
    read_file(state, "scans4000.jpg", empty_scans_jpeg(4000, 4000, 10000));
}
BENCHMARK(PhotoProgressiveJpegOfEmptyScans4000)->Unit(benchmark::kMillisecond);

}  // namespace
