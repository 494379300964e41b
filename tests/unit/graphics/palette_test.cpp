// What each adapter's monitor shows: palette registers, background and the fixed palettes.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/graphics/video.h"

namespace {

// Checks which colours the monitor would show after palette and background calls, by reading the
// palette of the frame that video_visible_frame returns. Each test starts a mode on a chosen
// machine, changes a register and fetches the frame again. Expected colours mostly come from one
// table of sixteen standard colours, indexed by colour number. How a register value is read
// depends on the mode: six-bit colours, RGBI, plain colour numbers, or not at all where the
// colours are fixed.
constexpr Rgb black_rgb{0x00, 0x00, 0x00};
constexpr Rgb white_rgb{0xFF, 0xFF, 0xFF};

// The sixteen colours of the period, in colour-number order; brown is colour 6.
constexpr Rgb standard_registers[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

std::string name(const Rgb& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// Comparing the hex text makes a failure print both colours, such as AA5500 for brown. The macro
// ends in a plain EXPECT_EQ, so a message can still be streamed after it.
#define EXPECT_RGB(actual, expected) EXPECT_EQ(name(actual), name(expected))

TEST_F(GraphicsTest, SixteenColourModesStartWithTheStandardColours) {
    struct Mode {
        int driver, mode;
        Machine machine;
    };
    // The list mixes 200-line modes with taller ones on purpose. Register value 0x14 shows brown
    // at 350 lines but light red at 200, so the starting registers have to differ between them for
    // entry 6 to be brown in both.
    const Mode modes[] = {{VGA, VGAMED, Machine::vga}, {VGA, VGAHI, Machine::vga},
                          {EGA, EGAHI, Machine::ega},  {VGA, VGALO, Machine::vga},
                          {EGA, EGALO, Machine::ega},  {EGA64, EGA64LO, Machine::ega64}};
    for (const Mode& m : modes) {
        start(m.driver, m.mode, m.machine);
        const VideoFrame frame = video_visible_frame();
        for (int i = 0; i < 16; ++i)
            EXPECT_RGB(frame.palette[i], standard_registers[i]) << m.driver << "/" << m.mode << " " << i;
    }
}

// On 350- and 480-line screens a register holds rgbRGB: bits 0-2 strong blue, green, red, bits
// 3-5 their weak halves.
TEST_F(GraphicsTest, EgaRegistersHoldSixBitColours) {
    start(VGA, VGAMED);
    struct Value {
        int value;
        Rgb rgb;
    };
    // In 0x14, bit 2 gives strong red (AA) and bit 4 weak green (55), which is brown. In 0x2A,
    // bits 1, 3 and 5 give strong green with weak blue and weak red. 0x7F shows the same as 0x3F,
    // so bit 6 is ignored.
    const Value values[] = {
        {0x00, {0, 0, 0}},          {0x01, {0, 0, 0xAA}},       {0x08, {0, 0, 0x55}},
        {0x09, {0, 0, 0xFF}},       {0x02, {0, 0xAA, 0}},       {0x10, {0, 0x55, 0}},
        {0x04, {0xAA, 0, 0}},       {0x20, {0x55, 0, 0}},       {0x14, {0xAA, 0x55, 0}},
        {0x3F, {0xFF, 0xFF, 0xFF}}, {0x2A, {0x55, 0xAA, 0x55}}, {0x7F, {0xFF, 0xFF, 0xFF}}};
    for (const Value& v : values) {
        setpalette(5, v.value);
        EXPECT_RGB(video_visible_frame().palette[5], v.rgb) << v.value;
    }
    // The entries are 0 to 15, so 16 and -1 are the nearest numbers outside on either side.
    setpalette(16, 1);
    EXPECT_EQ(graphresult(), grError);
    setpalette(-1, 1);
    EXPECT_EQ(graphresult(), grError);
}

// On 200-line screens the same registers are read as RGBI: bit 4 is intensity.
TEST_F(GraphicsTest, TwoHundredLineRegistersAreReadAsRgbi) {
    start(EGA, EGALO, Machine::ega);
    struct Value {
        int value;
        int standard;
    };
    // Bits 0 to 2 give the base colour and bit 4 adds 8: 0x14 is 4 + 8 = 12. Bits 3 and 5 do not
    // count, so 0x38 is 8 and 0x08 is black.
    const Value values[] = {{0x01, 1},  {0x06, 6}, {0x07, 7},  {0x10, 8}, {0x14, 12},
                            {0x17, 15}, {0x38, 8}, {0x3F, 15}, {0x08, 0}};
    for (const Value& v : values) {
        setpalette(3, v.value);
        EXPECT_RGB(video_visible_frame().palette[3], standard_registers[v.standard]) << v.value;
    }
}

TEST_F(GraphicsTest, BackgroundTakesTheColourOfTheEntryItNames) {
    start(VGA, VGAMED);
    setbkcolor(4);
    EXPECT_EQ(getbkcolor(), 4);
    VideoFrame frame = video_visible_frame();
    EXPECT_RGB(frame.palette[0], standard_registers[4]);
    EXPECT_RGB(frame.palette[4], standard_registers[4]);
    // As a six-bit colour 0x3E is full red, full green and weak blue, which is yellow, standard
    // colour 14. The background has to follow what register 9 now holds, not the standard colour
    // 9.
    setpalette(9, 0x3E);
    setbkcolor(9);
    EXPECT_RGB(video_visible_frame().palette[0], standard_registers[14]);
    // Choosing entry 0 brings back its own register, so the earlier setbkcolor calls must not have
    // overwritten it.
    setbkcolor(0);
    EXPECT_RGB(video_visible_frame().palette[0], black_rgb) << "entry 0 itself is still black";
    setpalette(0, 0x01);
    EXPECT_RGB(video_visible_frame().palette[0], standard_registers[1]);
    // Only the low four bits count: 0x13 & 15 is 3.
    setbkcolor(0x13);
    EXPECT_EQ(getbkcolor(), 3);
    cleardevice();
    EXPECT_EQ(getpixel(0, 0), 0u) << "the background is colour number 0 whatever it shows";
}

TEST_F(GraphicsTest, CgaFourColourPalettesAndTheBackgroundRegister) {
    // Indexed by palette, then by pixel value less one, since pixel 0 is the background. Odd
    // palettes add 1 to the colours of the one before, and palettes 2 and 3 add 8 to those of 0
    // and 1.
    const int expected[4][3] = {{2, 4, 6}, {3, 5, 7}, {10, 12, 14}, {11, 13, 15}};
    for (int palette = 0; palette < 4; ++palette) {
        for (const Machine machine : {Machine::cga, Machine::mcga, Machine::att}) {
            const int driver = machine == Machine::cga ? CGA : machine == Machine::mcga ? MCGA : ATT400;
            // The palette number doubles as the mode number: modes 0 to 3 of these three drivers
            // are the four-colour ones.
            start(driver, palette, machine);
            VideoFrame frame = video_visible_frame();
            EXPECT_RGB(frame.palette[0], black_rgb);
            for (int i = 1; i < 4; ++i)
                EXPECT_RGB(frame.palette[i], standard_registers[expected[palette][i - 1]]) << palette;
            // The background may be any of sixteen colours although pixels hold only 0 to 3;
            // masking 9 like a pixel would give 1.
            setbkcolor(9);
            EXPECT_RGB(video_visible_frame().palette[0], standard_registers[9]);
            EXPECT_EQ(getbkcolor(), 9);
            // Here the value is a standard colour number. Read as a six-bit register, 14 would
            // give AAAA55 instead of yellow.
            setpalette(0, 14);
            EXPECT_RGB(video_visible_frame().palette[0], standard_registers[14]);
            setpalette(2, 1);
            EXPECT_RGB(video_visible_frame().palette[2], standard_registers[expected[palette][1]])
                << "fixed colours";
        }
    }
}

TEST_F(GraphicsTest, TwoColourModesAreBlackAndTheirMonitorsColour) {
    struct Mode {
        int driver, mode;
        Machine machine;
        bool white;
    };
    const Mode modes[] = {{CGA, CGAHI, Machine::cga, true},
                          {MCGA, MCGAMED, Machine::mcga, true},
                          {MCGA, MCGAHI, Machine::mcga, true},
                          {ATT400, ATT400HI, Machine::att, true},
                          {HERCMONO, HERCMONOHI, Machine::herc, false},
                          {EGAMONO, EGAMONOHI, Machine::egamono, false}};
    std::vector<std::string> phosphors;
    for (const Mode& m : modes) {
        start(m.driver, m.mode, m.machine);
        // Neither this nor the background call below may have an effect, since both colours of
        // these modes are fixed.
        setpalette(1, 4);
        setbkcolor(1);
        const VideoFrame frame = video_visible_frame();
        EXPECT_RGB(frame.palette[0], black_rgb);
        // Blue is left out so that amber can pass. The sum must exceed 384 of a possible 510;
        // light grey, at 170 + 170, would be too dim.
        EXPECT_GT(frame.palette[1].r + frame.palette[1].g, 0x180) << "bright foreground";
        if (m.white) {
            EXPECT_RGB(frame.palette[1], white_rgb);
        } else {
            phosphors.push_back(name(frame.palette[1]));
        }
    }
    // Stops the test before the indexing below if an entry is missing. The order follows the mode
    // table: Hercules first, EGA mono second.
    ASSERT_EQ(phosphors.size(), 2u);
    EXPECT_NE(phosphors[0], phosphors[1]) << "amber Hercules and paper-white EGA mono";
    EXPECT_NE(phosphors[0], name(white_rgb));
}

TEST_F(GraphicsTest, DrawingColoursKeepTheModesLowBits) {
    struct Mode {
        int driver, mode;
        Machine machine;
        // The highest colour number, all ones in binary, so the AND keeps the low bits: 17 becomes
        // 1 under each of these masks, and -1 becomes the mask itself.
        int mask;
    };
    const Mode modes[] = {{VGA, VGAMED, Machine::vga, 15},
                          {CGA, CGAC0, Machine::cga, 3},
                          {EGA64, EGA64HI, Machine::ega64, 3},
                          {HERCMONO, HERCMONOHI, Machine::herc, 1}};
    for (const Mode& m : modes) {
        start(m.driver, m.mode, m.machine);
        for (int color : {0, 1, 5, 14, 17, 0x7E, 255, -1}) {
            setcolor(color);
            EXPECT_EQ(getcolor(), color & m.mask) << m.driver << " colour " << color;
            // putpixel takes its own colour and does not use the one set above, so its masking
            // needs a separate check.
            putpixel(0, 0, color);
            EXPECT_EQ(getpixel(0, 0), static_cast<unsigned>(color & m.mask));
        }
    }
}

TEST_F(GraphicsTest, EgaWithSixtyFourKShowsFourRegistersAt350Lines) {
    start(EGA64, EGA64HI, Machine::ega64);
    setpalette(3, 0x14);
    EXPECT_RGB(video_visible_frame().palette[3], standard_registers[6]);
    setpalette(4, 1);
    EXPECT_EQ(graphresult(), grError) << "only four registers";
    setbkcolor(3);
    // The background takes the brown that register 3 was given above, not standard colour 3.
    EXPECT_RGB(video_visible_frame().palette[0], standard_registers[6]);
}

}  // namespace
