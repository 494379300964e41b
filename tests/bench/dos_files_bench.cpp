// Cost of the DOS directory: the first search of a picture pattern in a directory of 16 entries and
// in one of 10,000 (the listing read afresh each time, as a new run of the game reads it), and an
// open once the listing is kept (the directory made more than the racy seconds before).
// And a file read past its end, as the GRF renderer reads a truncated picture: the bytes it lacks
// read as the end, each one without a system call.
// The chooser's use of the directory: a page of the picture list (a search and fifteen names), opened
// and paged through twenty times, in a folder of 16 pictures and in the three kinds of 50,000-file
// folder: 16 pictures among 8.3 names that never match, among long names that need aliases, and
// 50,000 pictures. The listing is kept (the folder made more than the racy seconds before), as it
// is while a player pages.
// A new run's first search in the three kinds of 50,000-file folder when their listings are kept
// on disk: the stat of the folder and the kept listing taken back, against the listing read afresh.
// Run by hand: build/tests/benchmarks --benchmark_filter=Dos.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/dos_files.h"

namespace fs = std::filesystem;

namespace {

// A directory of `pictures` picture files and `notes` other files, made once per size; long notes
// have names that are not 8.3 and so get aliases.
std::string directory_of(int pictures, int notes, bool long_notes) {
    const fs::path dir = fs::temp_directory_path() /
                         ("tessaro_dos_bench_" + std::to_string(getpid()) + "_" + std::to_string(pictures) +
                          "_" + std::to_string(notes) + (long_notes ? "_long" : ""));
    if (fs::exists(dir)) return dir.string();
    fs::create_directories(dir);
    for (int i = 0; i < pictures; ++i)
        std::ofstream(dir / ("PIC" + std::to_string(i) + ".GRF")) << "x";
    char name[32];
    for (int i = 0; i < notes; ++i) {
        std::snprintf(name, sizeof name, long_notes ? "holiday note %05d.text" : "note%04d.txt", i);
        std::ofstream(dir / name);
    }
    return dir.string();
}

void BM_DosFirstSearch(benchmark::State& state) {
    const std::string dir = directory_of(16, static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        dos_files_reset();
        dos_set_directory(dir);
        DosFindData found{};
        benchmark::DoNotOptimize(dos_find_first("*.GRF", FA_DIREC, &found));
    }
    dos_files_reset();
}
BENCHMARK(BM_DosFirstSearch)->Args({0, 0})->Args({9984, 0})->Args({9984, 1})->Unit(benchmark::kMicrosecond);

void BM_DosOpenInAKeptListing(benchmark::State& state) {
    const std::string dir = directory_of(16, static_cast<int>(state.range(0)), false);
    sleep(3);  // past the seconds in which a changed directory's stamp is not trusted
    dos_files_reset();
    dos_set_directory(dir);
    for (auto _ : state) {
        DosFile* file = dos_open("PIC7.GRF");
        benchmark::DoNotOptimize(file);
        dos_close(file);
    }
    dos_files_reset();
}
BENCHMARK(BM_DosOpenInAKeptListing)->Arg(0)->Arg(9984)->Unit(benchmark::kMicrosecond);

// Args: pictures, other files, whether those have long names, whether the listing is kept.
void BM_DosFirstSearchInACrowdedFolder(benchmark::State& state) {
    const std::string dir =
        directory_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    const std::string kept = dir + "_kept";
    sleep(3);  // past the seconds in which a changed directory's listing is neither trusted nor kept
    auto first_search = [&] {
        dos_files_reset();
        if (state.range(3) != 0) dos_set_listing_folder(kept);
        dos_set_directory(dir);
        DosFindData found{};
        return dos_find_first("*.GRF", FA_DIREC, &found);
    };
    first_search();
    for (auto _ : state)
        benchmark::DoNotOptimize(first_search());
    dos_files_reset();
    fs::remove_all(kept);
}
BENCHMARK(BM_DosFirstSearchInACrowdedFolder)
    ->Args({16, 49984, 0, 0})
    ->Args({16, 49984, 0, 1})
    ->Args({16, 49984, 1, 0})
    ->Args({16, 49984, 1, 1})
    ->Args({50000, 0, 0, 0})
    ->Args({50000, 0, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// One page of the list as the chooser fills it: the names up to fifteen, split for the menu.
int list_page(DosFindData* found) {
    int names = 0;
    char name[9];
    char ext[5];
    do {
        dos_split_name(found->name, name, ext);
        benchmark::DoNotOptimize(name);
        ++names;
    } while (names < 15 && dos_find_next(found) == 0);
    return names;
}

// Args: pictures, other files, whether those have long names.
void BM_DosChooserPages(benchmark::State& state) {
    const std::string dir =
        directory_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    sleep(3);  // past the seconds in which a changed directory's stamp is not trusted
    dos_files_reset();
    dos_set_directory(dir);
    DosFindData warm{};
    dos_find_first("*.GRF", FA_DIREC, &warm);
    for (auto _ : state) {
        for (int opening = 0; opening < 20; ++opening) {
            DosFindData found{};
            if (dos_find_first("*.GRF", FA_DIREC, &found) != 0) {
                state.SkipWithError("no picture listed");
                break;
            }
            // The first page, then MORE once.
            if (list_page(&found) == 15 && dos_find_next(&found) == 0) list_page(&found);
        }
    }
    dos_files_reset();
}
BENCHMARK(BM_DosChooserPages)
    ->Args({16, 0, 0})
    ->Args({16, 49984, 0})
    ->Args({16, 49984, 1})
    ->Args({50000, 0, 0})
    ->Unit(benchmark::kMicrosecond);

// The longest stream a GRF file can name, read from a file of 100 bytes.
constexpr int bytes_read = 32767;

void DosFileReadPastTheEnd(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::ofstream(dir + "/SHORT.GRF", std::ios::binary) << std::string(100, 'x');
    dos_files_reset();
    dos_set_directory(dir);
    for (auto _ : state) {
        DosFile* file = dos_open("SHORT.GRF");
        int ends = 0;
        for (int i = 0; i < bytes_read; ++i)
            ends += dos_getc(file) < 0 ? 1 : 0;
        dos_close(file);
        benchmark::DoNotOptimize(ends);
    }
    dos_files_reset();
    fs::remove_all(dir);
}
BENCHMARK(DosFileReadPastTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
