// Shared set-up of the GRF renderer tests: the emulated PC in one of the game's display profiles,
// a picture directory of its own, files written with the encoder, and the outcome of a render.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/records/display.h"
#include "platform/machine.h"
#include "support/fixture.h"
#include "tools/grfmake/grf_encode.h"

// One of the ways the game draws GRF pictures: the machine and the option letter that starts it.
struct GrfProfile {
    const char* name;
    Machine machine;
    char letter;
};

extern const GrfProfile vga_profile;     // 640 x 350, sixteen colours
extern const GrfProfile ega_f_profile;   // 640 x 350, monochrome patterns
extern const GrfProfile ega64_profile;   // 640 x 200, sixteen colours, default palette
extern const GrfProfile cga_hi_profile;  // 640 x 200, two colours, patterns
extern const GrfProfile cga_profile;     // 320 x 200, four colours, shades

struct RenderOutcome {
    bool exited = false;  // ended through ProgramExit
    int status = 0;
    std::string printed;  // what went to the text screen
};

using PixelSet = std::set<std::pair<int, int>>;

// A picture with the given stream and seeds and the encoder's default header fields.
GrfImage image_with(std::vector<uint8_t> stream, std::vector<FillSeed> seeds = {});
// An outline of one box per rectangle {left, top, right, bottom} (picture space, both edges on the
// outline), as a stream.
std::vector<uint8_t> boxes_stream(const std::vector<std::vector<int>>& boxes);

class GrfTest : public TessaroTest {
  protected:
    void SetUp() override;

    void start_screen(const GrfProfile& profile);
    void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
    // Draws `name` as the game does: ink bg_color, paper fg_color, the profile's scales and scheme.
    RenderOutcome render(const std::string& name);

    // Ink (colour 0) pixels strictly inside the frame of the drawing area.
    static PixelSet inner_ink();
    // The whole active page, row by row.
    static std::vector<uint8_t> screen_pixels();
    static unsigned pixel(int x, int y);

    std::string directory_;
};
