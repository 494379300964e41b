// grffills DIR NAME OUT: draws the GRF picture NAME of DIR on the VGA screen as the game does, and
// replays its flood fills on the outline alone; prints the best times of each in microseconds. OUT
// receives what an image library needs to do the same fills: before.raw (the screen before the
// fills, one colour index a pixel), after.raw (after them) and seeds.txt ("x y colour" a line).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/records/display.h"
#include "pictures/grf.h"
#include "pictures/grf_format.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/services/dos_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int runs = 30;

struct Seed {
    int x, y, color;
};

void start_vga() {
    platform_reset();
    machine_options = MachineOptions{};
    char program[] = "TESSARO";
    char letter[] = "V";
    char* argv[] = {program, letter, nullptr};
    init_display(2, argv);
}

std::vector<uint8_t> screen() {
    const VideoFrame f = video_visible_frame();
    return {f.pixels, f.pixels + static_cast<size_t>(f.width) * f.height};
}

int word_at(const std::vector<uint8_t>& file, size_t at) {
    return at + 1 < file.size() ? static_cast<int16_t>(file[at] | file[at + 1] << 8) : -1;
}

// Where the seed records start: after the header, the stream and the check bytes within it.
size_t seeds_offset(const std::vector<uint8_t>& file) {
    const int length = word_at(file, grf_offset_stream_length);
    const int positions[] = {file.size() > grf_offset_check_1 ? file[grf_offset_check_1] : 0,
                             grf_check_position_2, grf_check_position_3, grf_check_position_4};
    size_t offset = grf_header_size + static_cast<size_t>(std::max(length, 0));
    for (int p : positions)
        offset += p < std::min(length, grf_check_bound) ? 1 : 0;
    return offset;
}

template <typename Draw>
long best_us_once(Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

template <typename Draw>
long best_us(Draw draw) {
    long best = -1;
    for (int i = 0; i < runs; ++i) {
        const long us = best_us_once(draw);
        if (best < 0 || us < best) best = us;
    }
    return best;
}

bool write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: grffills DIR NAME OUT\n");
        return 2;
    }
    const fs::path dir = argv[1], out = argv[3];
    const std::string name = argv[2];
    std::ifstream in(dir / name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    fs::create_directories(out, ec);
    if (file.size() < grf_header_size || !fs::is_directory(out, ec)) {
        std::fprintf(stderr, "grffills: cannot read %s or write to %s\n", (dir / name).c_str(), out.c_str());
        return 2;
    }
    // The outline alone is the same file without its seeds.
    const size_t offset = std::min(seeds_offset(file), file.size());
    write(out / name, std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(offset)));

    start_vga();
    auto draw = [](const fs::path& from, const std::string& picture) {
        dos_set_directory(from.string());
        render_grf("", picture.c_str(), screen_metrics.bg_color, screen_metrics.fg_color, 1, 1, 0);
    };
    const long render_us = best_us([&] { draw(dir, name); });
    const std::vector<uint8_t> after = screen();
    draw(out, name);
    const std::vector<uint8_t> before = screen();

    std::vector<Seed> seeds;
    for (size_t at = offset; at + grf_seed_size <= file.size(); at += grf_seed_size) {
        const int x = word_at(file, at), y = word_at(file, at + 2);
        if (x < 0 || y < 0 || x > getmaxx() || y > getmaxy()) continue;
        setfillstyle(SOLID_FILL, file[at + 4]);
        FillSettings fill{};
        getfillsettings(&fill);
        seeds.push_back({x, y, fill.color});
    }
    // Each replay starts from the outline, which is drawn outside the time taken.
    long fills_us = -1;
    for (int i = 0; i < runs; ++i) {
        draw(out, name);
        const long us = best_us_once([&] {
            for (const Seed& s : seeds) {
                setfillstyle(SOLID_FILL, s.color);
                floodfill(s.x, s.y, 0);
            }
        });
        if (fills_us < 0 || us < fills_us) fills_us = us;
    }
    write(out / "before.raw", before);
    write(out / "after.raw", after);
    std::ofstream list(out / "seeds.txt");
    for (const Seed& s : seeds)
        list << s.x << ' ' << s.y << ' ' << s.color << '\n';
    std::printf("render_us %ld\nfills_us %ld\nseeds %zu\nsame %d\n", render_us, fills_us, seeds.size(),
                screen() == after ? 1 : 0);
    return 0;
}
