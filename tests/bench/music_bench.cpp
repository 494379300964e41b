// Cost of the music on the host's processor: reading the title tune's 120 strings, and playing the
// whole 72-second tune on the emulated clock, without and with the --wav recording. A headless run
// spends this at start-up, and the window between two strings.
// Run by hand: build/tests/benchmarks --benchmark_filter=Music.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/devices/clock.h"
#include "platform/kit/kit.h"
#include "platform/kit/music_string.h"
#include "platform/platform.h"
#include "platform/recording/wav_recorder.h"
#include "sound/tunes.h"

namespace {

void MusicReadTitleTune(benchmark::State& state) {
    for (auto _ : state) {
        MusicState player;
        MusicList list;
        for (const char* text : title_tune.strings) {
            benchmark::DoNotOptimize(read_music_string(text, &player, &list));
            benchmark::DoNotOptimize(list.notes[0]);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * title_tune.strings.size()));
}
BENCHMARK(MusicReadTitleTune)->Unit(benchmark::kMicrosecond);

// The tune string by string through kit_play, every tone and silence on the emulated speaker.
void play_title_tune() {
    for (const char* text : title_tune.strings)
        benchmark::DoNotOptimize(kit_play(text));
}

void MusicPlayTitleTune(benchmark::State& state) {
    for (auto _ : state) {
        platform_reset();
        play_title_tune();
    }
    state.counters["emulated_s"] = static_cast<double>(clock_us()) / 1e6;
    platform_reset();
}
BENCHMARK(MusicPlayTitleTune)->Unit(benchmark::kMicrosecond);

void MusicPlayTitleTuneRecorded(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "tessaro_music_bench.wav").string();
    for (auto _ : state) {
        platform_reset();
        if (!wav_recorder_open(path)) {
            state.SkipWithError("cannot create the recording");
            break;
        }
        play_title_tune();
        wav_recorder_close();
    }
    state.counters["samples"] = static_cast<double>(clock_us()) * wav_sample_rate / 1e6;
    platform_reset();
    std::filesystem::remove(path);
}
BENCHMARK(MusicPlayTitleTuneRecorded)->Unit(benchmark::kMillisecond);

}  // namespace
