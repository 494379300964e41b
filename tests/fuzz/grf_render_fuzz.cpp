// The GRF renderer on the game's screens. The first input byte picks a screen and the file's name;
// the rest is the file. Whatever it holds, the renderer reads and writes inside its buffers, ends
// the game exactly when an independent reading of the format's checks finds one failing (and then
// only after drawing the whole file), and draws within a bounded emulated time.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/game_reset.h"
#include "app/records/display.h"
#include "fuzz_check.h"
#include "pictures/grf.h"
#include "platform/devices/clock.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"
#include "platform/services/dos_files.h"

namespace {

struct Screen {
    Machine machine;
    char letter;
};

// Every kind of screen the game draws GRF pictures on: both scales, all three colour schemes, the
// 64K EGA's own palette, Hercules' 720 x 348.
constexpr Screen screens[] = {{Machine::vga, 'V'},     {Machine::ega, 'F'}, {Machine::ega64, 'L'},
                              {Machine::egamono, 'N'}, {Machine::cga, 'G'}, {Machine::cga, 'C'},
                              {Machine::herc, 'H'}};
constexpr const char* names[] = {"TESSARO.GRF", "SAILBOAT.GRF", "A.GRF", "x.grf"};

// The most any file may cost at the PC's drawing speed: every on-screen outline point drawn and
// tested, a few screens of fills and one call for each seed read take about 13 s; the bundled
// pictures take 1.5 to 2.1 s.
constexpr int64_t most_drawing_ms = 20000;

// --- the format's checks, read again from its description ---

constexpr int guard_value_1 = 7997;
constexpr int guard_value_2 = 2914;
constexpr int info_first = 0x20;
constexpr int info_last = 0x7E;
constexpr int chain_modulus = 251;
constexpr int stream_check_bound = 200;
constexpr int stream_check_positions[3] = {37, 101, 173};

struct FileBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int byte() { return at < size ? data[at++] : -1; }
    int word() {
        const int low = byte();
        const int high = byte();
        return low < 0 || high < 0 ? -1 : static_cast<int16_t>(low | high << 8);
    }
};

int name_code(const std::string& name, size_t i) {
    return i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
}

bool passes_every_check(const uint8_t* data, size_t size, const std::string& name) {
    FileBytes file{data, size};
    int failed = 0;
    const int stream_length = file.word();
    for (int i = 0; i < 6; ++i)  // unused word, start_x, start_y
        file.byte();
    failed += file.word() > guard_value_1 ? 0 : 1;
    failed += file.word() < guard_value_1 ? 0 : 1;
    file.byte();
    file.byte();  // background
    failed += file.word() > guard_value_2 ? 0 : 1;
    failed += file.word() < guard_value_2 ? 0 : 1;
    for (int i = 0; i < 4 + 16 + 2; ++i)  // width, height, palette, cga_mode, cga_background
        file.byte();
    for (int i = 0; i < 14; ++i) {
        const int c = file.byte();
        failed += c >= info_first && c <= info_last ? 0 : 1;
    }
    int check[4];
    for (int i = 0; i < 4; ++i) {
        check[i] = file.byte();
        for (int skip = 0; skip < (i == 3 ? 3 : 1); ++skip)
            file.byte();
    }
    failed += check[1] == (static_cast<int>(name.size()) + check[0]) % chain_modulus ? 0 : 1;
    failed += check[2] == (name_code(name, 0) + check[1]) % chain_modulus ? 0 : 1;
    failed += check[3] == (name_code(name, 1) + check[2]) % chain_modulus ? 0 : 1;

    const auto copies_before = [&](int k) {
        if (k >= stream_check_bound) return;
        const int positions[4] = {check[0], stream_check_positions[0], stream_check_positions[1],
                                  stream_check_positions[2]};
        for (int i = 0; i < 4; ++i) {
            if (positions[i] != k) continue;
            const int copy = file.byte();
            failed += copy >= 0 && copy == check[i] ? 0 : 1;
        }
    };
    for (int k = 0; k < stream_length;) {
        copies_before(k);
        int b = file.byte();
        ++k;
        if (b < 0) b = 0xFF;  // past the end: paper, which codes a run
        if (b >= 0xC0) {
            copies_before(k);
            file.byte();
            ++k;
        }
    }
    return failed == 0;
}

// --- running the renderer ---

// A directory of its own for the picture and the trace, removed at exit.
struct WorkDirectory {
    std::string path;
    WorkDirectory() {
        const char* base = std::getenv("TMPDIR");
        path = std::string(base != nullptr ? base : "/tmp") + "/tessaro-grf-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(path.data()) != nullptr, "no temporary directory");
        // The game's text screen is standard output; the fatal messages would flood it.
        FUZZ_CHECK(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence standard output");
    }
    ~WorkDirectory() { std::filesystem::remove_all(path); }
};

const std::string& work_directory() {
    static const WorkDirectory directory;
    return directory.path;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& directory = work_directory();
    const Screen& screen = screens[data[0] % std::size(screens)];
    const std::string name = names[data[0] / std::size(screens) % std::size(names)];
    {
        std::ofstream file(directory + "/" + name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }

    platform_reset();
    game_reset();
    machine_options.machine = screen.machine;
    machine_options.speed = DrawSpeed::original;
    FUZZ_CHECK(dos_set_directory(directory), "the work directory went away");
    char program[] = "TESSARO";
    char letter[] = {screen.letter, '\0'};
    char* argv[] = {program, letter, nullptr};
    init_display(2, argv);

    const std::string trace = directory + "/trace";
    trace_open(trace);
    const int64_t start_ms = clock_ms();
    bool ended = false;
    try {
        render_grf("FUZZ", name.c_str(), screen_metrics.bg_color, screen_metrics.fg_color,
                   display_profile.x_scale, display_profile.y_scale, display_profile.color_scheme);
    } catch (const ProgramExit&) {
        ended = true;
    }
    const int64_t drawing_ms = clock_ms() - start_ms;
    trace_close();
    std::filesystem::remove(directory + "/" + name);

    const std::string events = read_text(trace);
    const bool drawn = events.find("\"ev\":\"picture\"") != std::string::npos;
    const bool passes = passes_every_check(data + 1, size - 1, name);
    FUZZ_CHECK(drawn, "the file was not drawn to its end on screen %c", screen.letter);
    FUZZ_CHECK(ended != passes, "the renderer %s a file whose checks %s (screen %c, name %s)",
               ended ? "refused" : "accepted", passes ? "pass" : "fail", screen.letter, name.c_str());
    if (ended) {
        FUZZ_CHECK(events.find("\"message\":\"GRF INPUT FILE ERROR\"") != std::string::npos,
                   "a failing file ends with another message");
    }
    FUZZ_CHECK(drawing_ms <= most_drawing_ms, "drawing took %lld emulated ms on screen %c",
               static_cast<long long>(drawing_ms), screen.letter);
    return 0;
}
