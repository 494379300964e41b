/*
 * Takes a test from a picture in memory to pixels on the emulated screen. SetUp makes the test's
 * temporary directory the current DOS directory, so a bare name given to write_file and then to
 * render means the same file. A test calls start_screen before render, because render takes its
 * colours, scales and scheme from the globals that describe the display. The pixel readers then
 * look at whatever the last render left.
 */
#include "grf_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "pictures/grf.h"
#include "platform/graphics/graphics.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"
#include "platform/services/dos_files.h"

const GrfProfile vga_profile{"vga", Machine::vga, 'V'};
const GrfProfile ega_f_profile{"ega_f", Machine::ega, 'F'};
const GrfProfile ega64_profile{"ega64", Machine::ega64, 'L'};
const GrfProfile cga_hi_profile{"cga_hi", Machine::cga, 'G'};
const GrfProfile cga_profile{"cga", Machine::cga, 'C'};

void GrfTest::SetUp() {
    TessaroTest::SetUp();
    machine_options.speed = DrawSpeed::fast;
    directory_ = temp_dir().string();
    // A fatal failure in SetUp keeps the test body from running, so no test draws from another
    // directory.
    ASSERT_TRUE(dos_set_directory(directory_));
}

void GrfTest::start_screen(const GrfProfile& profile) {
    machine_options.machine = profile.machine;
    // Writable arrays, since argv holds char* and string literals are const.
    char program[] = "TESSARO";
    char letter[] = {profile.letter, '\0'};
    char* argv[] = {program, letter, nullptr};
    init_display(2, argv);
}

void GrfTest::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps 0x0A bytes as they are on every host; the stream closes on return, so the
    // file is complete before render.
    std::ofstream out(std::filesystem::path(directory_) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

RenderOutcome GrfTest::render(const std::string& name) {
    RenderOutcome outcome;
    ::testing::internal::CaptureStdout();
    try {
        render_grf("DRAWING", name.c_str(), screen_metrics.bg_color, screen_metrics.fg_color,
                   display_profile.x_scale, display_profile.y_scale, display_profile.color_scheme);
    } catch (const ProgramExit& e) {
        // Catching the exit here lets the capture below still end, so text printed before the exit
        // is kept.
        outcome.exited = true;
        outcome.status = e.status;
    }
    outcome.printed = ::testing::internal::GetCapturedStdout();
    return outcome;
}

PixelSet GrfTest::inner_ink() {
    PixelSet ink;
    // Rows 1 to max_y - 13 and columns 1 to max_x - 1.
    for (int y = 1; y < screen_metrics.max_y - 12; ++y) {
        for (int x = 1; x < screen_metrics.max_x; ++x) {
            if (getpixel(x, y) == 0) ink.insert({x, y});
        }
    }
    return ink;
}

std::vector<uint8_t> GrfTest::screen_pixels() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y <= getmaxy(); ++y) {
        for (int x = 0; x <= getmaxx(); ++x)
            pixels.push_back(static_cast<uint8_t>(getpixel(x, y)));
    }
    return pixels;
}

unsigned GrfTest::pixel(int x, int y) {
    return getpixel(x, y);
}

GrfImage image_with(std::vector<uint8_t> stream, std::vector<FillSeed> seeds) {
    GrfImage image;
    image.header.info_text = "TEST PICTURE";
    image.header.check_1 = 5;
    image.stream = std::move(stream);
    image.seeds = std::move(seeds);
    return image;
}

std::vector<uint8_t> boxes_stream(const std::vector<std::vector<int>>& boxes) {
    std::vector<uint8_t> mask(static_cast<size_t>(grf_picture_width) * grf_picture_rows, 0);
    for (const auto& b : boxes) {
        for (int y = b[1]; y <= b[3]; ++y) {
            for (int x = b[0]; x <= b[2]; ++x) {
                // Box {80, 40, 160, 100} marks 2 * 81 + 2 * 59 = 280 cells. Corners must be
                // ordered and inside the picture, as the index is unchecked.
                if (x == b[0] || x == b[2] || y == b[1] || y == b[3]) {
                    mask[static_cast<size_t>(y) * grf_picture_width + static_cast<size_t>(x)] = 1;
                }
            }
        }
    }
    return grf_encode_outline(mask, grf_picture_width, grf_picture_rows, grf_picture_width - 1);
}
