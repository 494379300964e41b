/*
 * Runs the kit's PCX functions against the emulated adapters and checks what reaches the visible
 * frame. The usual path is to start a graphics mode, write a file into the temporary directory,
 * select a display type, read and load the palette where the type has one, and display the file.
 * Files are either fixtures, compared with the kit's own decoder, or small headers and pixel bytes
 * built in the test, whose screen contents can be worked out by hand. The display type is state
 * that the kit keeps between calls, so it must be set before a palette is loaded or a file shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "pcx_files.h"
#include "platform/graphics/adapter_access.h"
#include "platform/graphics/gfx_palette.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/kit/kit.h"
#include "platform/kit/pcx_decode.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/services/dos_files.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

class KitPcxTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        // The tests pass bare file names to the kit, which finds them through the DOS current
        // directory; write puts the files in the same place.
        ASSERT_TRUE(dos_set_directory(temp_dir().string()));
    }

    // The driver and mode are taken by value because initgraph wants pointers to them. All three
    // drivers are registered first, so a case can name any adapter without its own setup.
    static void start(Machine machine, int driver, int mode) {
        machine_options.machine = machine;
        registerdriver(&cga_driver);
        registerdriver(&ega_vga_driver);
        registerdriver(&herc_driver);
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // Binary mode matters: picture data may contain newline bytes, which a text stream may
        // change on some platforms.
        std::ofstream(temp_dir() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void copy_fixture(const std::string& fixture, const std::string& name) const {
        write(name, read_bytes(fixture_path(fixture + ".pcx")));
    }
    // The picture as the kit's decoder reads it, for comparing with the screen.
    static PcxPicture decoded(const std::string& fixture) {
        const std::vector<uint8_t> file = read_bytes(fixture_path(fixture + ".pcx"));
        PcxMemorySource source(file.data(), file.size());
        PcxPicture p;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a picture.
        EXPECT_EQ(pcx_decode(source, 720, 480, &p), PcxError::none);
        return p;
    }
    // Copies the top left part of the visible frame as colour numbers, not colours. Rows in the
    // frame are frame.width apart, but the copy is packed to the given width, so it compares
    // directly with a decoded picture's pixels.
    static std::vector<uint8_t> screen_part(int width, int height) {
        const VideoFrame frame = video_visible_frame();
        std::vector<uint8_t> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
        return out;
    }
    // Shows `name` the way the game does: type, palette where the type has one, then the file.
    static int show(int type, const char* name) {
        // Each step has its own failure number, 1 to 4, so a failed ASSERT_EQ(show(...), 0) tells
        // which call refused. Zero means that the picture was shown.
        if (kit_pcx_set_display(type) != 0) return 1;
        uint8_t palette[pcx_palette_buffer_size] = {};
        // Types 4, 6 and 9 refuse kit_pcx_set_palette, so for them the palette steps are left out.
        if (type != 4 && type != 6 && type != 9) {
            if (kit_pcx_read_palette(type, name, palette) != 0) return 2;
            if (kit_pcx_set_palette(palette) != 0) return 3;
        }
        return kit_pcx_display_file(name, 0, 0, 0) == 0 ? 0 : 4;
    }
};

struct ModeCase {
    const char* name;
    Machine machine;
    int driver, mode, type;
    // Whether displaying the file succeeds; selecting the type is expected to succeed in every
    // row.
    bool shown;
};

class KitDisplayModes : public KitPcxTest, public ::testing::WithParamInterface<ModeCase> {};

// Each type needs its own video mode, as on the PC: in another one the display fails.
TEST_P(KitDisplayModes, TypeShowsOnlyInItsMode) {
    const ModeCase& c = GetParam();
    start(c.machine, c.driver, c.mode);
    copy_fixture("netpbm-1bit", "A.PCX");
    // Selecting a type does not look at the current video mode. A mismatch comes out only when the
    // file is displayed.
    ASSERT_EQ(kit_pcx_set_display(c.type), 0);
    EXPECT_EQ(kit_pcx_display_file("A.PCX", 0, 0, 0) == 0, c.shown);
}

// The mode decides, not the machine: ega_350_on_cga runs on a VGA machine but in a CGA mode, and
// type 5 fails there. The lambda turns the row's name into the test's name, so names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KitDisplayModes,
    ::testing::Values(ModeCase{"cga_four_in_mode_4", Machine::cga, CGA, CGAC3, 0, true},
                      ModeCase{"cga_four_in_mode_6", Machine::cga, CGA, CGAHI, 0, false},
                      ModeCase{"cga_two_in_mode_6", Machine::cga, CGA, CGAHI, 1, true},
                      ModeCase{"ega_200_in_mode_e", Machine::ega, EGA, EGALO, 3, true},
                      ModeCase{"ega_200_in_mode_10", Machine::ega, EGA, EGAHI, 3, false},
                      ModeCase{"ega_mono_in_mode_f", Machine::egamono, EGAMONO, EGAMONOHI, 4, true},
                      ModeCase{"ega_350_in_mode_10", Machine::vga, VGA, VGAMED, 5, true},
                      ModeCase{"ega_350_in_mode_12", Machine::vga, VGA, VGAHI, 5, false},
                      ModeCase{"ega_350_on_cga", Machine::vga, CGA, CGAC1, 5, false},
                      ModeCase{"vga_two_in_mode_11", Machine::mcga, MCGA, MCGAHI, 6, true},
                      ModeCase{"vga_two_in_mode_6", Machine::mcga, MCGA, MCGAMED, 6, false},
                      ModeCase{"hercules", Machine::herc, HERCMONO, HERCMONOHI, 9, true},
                      ModeCase{"hercules_type_on_ega", Machine::ega, EGA, EGAHI, 9, false},
                      ModeCase{"a_type_with_no_display_here", Machine::vga, VGA, VGAMED, 2, false}),
    [](const ::testing::TestParamInfo<ModeCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(KitPcxTest, TypesZeroToTwentyOneExistAndFailingToSetOneKeepsTheCurrent) {
    start(Machine::vga, VGA, VGAMED);
    copy_fixture("netpbm-1bit", "A.PCX");
    for (int type = 0; type <= 21; ++type)
        EXPECT_EQ(kit_pcx_set_display(type), 0) << type;
    // The loop ends with type 21 current, so type 5, which fits this mode, is selected again
    // before the two refused numbers.
    ASSERT_EQ(kit_pcx_set_display(5), 0);
    EXPECT_NE(kit_pcx_set_display(22), 0);
    EXPECT_NE(kit_pcx_set_display(-1), 0);
    EXPECT_EQ(kit_pcx_display_file("A.PCX", 0, 0, 0), 0) << "type 5 is still current";
    platform_reset();
    start(Machine::vga, VGA, VGAMED);
    // The directory is set again so that the file can be found, which leaves the missing type as
    // the reason for the failure.
    ASSERT_TRUE(dos_set_directory(temp_dir().string()));
    EXPECT_NE(kit_pcx_display_file("A.PCX", 0, 0, 0), 0) << "no type set";
}

TEST_F(KitPcxTest, HerculesDisplayNeedsGraphicsAllowedAndKeepsTheSecondPage) {
    start(Machine::herc, HERCMONO, HERCMONOHI);
    copy_fixture("netpbm-1bit", "A.PCX");
    ASSERT_EQ(kit_pcx_set_display(9), 0);
    // With the configuration at 0 the display is refused, although mode and type fit. Selecting
    // page 1 brings the value to 1, and the same call then succeeds.
    adapter_hercules_config(0);
    EXPECT_NE(kit_pcx_display_file("A.PCX", 0, 0, 0), 0);
    EXPECT_EQ(kit_pcx_select_page(1), 0);
    EXPECT_EQ(adapter_hercules_config_value(), 1);
    EXPECT_EQ(kit_pcx_display_file("A.PCX", 0, 0, 0), 0);
    // The peek view's page still takes a copy of the picture.
    const unsigned size = imagesize(0, 0, 36, 22);
    std::vector<uint8_t> saved(size);
    getimage(0, 0, 36, 22, saved.data());
    setactivepage(1);
    putimage(0, 0, saved.data(), COPY_PUT);
    // The lambda reads the same pixel from page 0 and then makes page 1 active again. The order in
    // which the two arguments are evaluated is not fixed, and going back to page 1 makes the plain
    // getpixel read that page either way.
    EXPECT_EQ(getpixel(5, 5), [] {
        setactivepage(0);
        const unsigned c = getpixel(5, 5);
        setactivepage(1);
        return c;
    }());
}

struct PaletteCase {
    const char* name;
    Machine machine;
    int driver, mode, type;
    // Base name of the fixture, without the extension; copy_fixture adds it.
    const char* fixture;
};

class KitFilePalettes : public KitPcxTest, public ::testing::WithParamInterface<PaletteCase> {};

// A file of no more colours than the screen: its palette lands in the adapter and its colour numbers
// on the screen as they are, so the screen shows the file's own colours.
TEST_P(KitFilePalettes, LandInTheAdapterWithTheColourNumbers) {
    const PaletteCase& c = GetParam();
    start(c.machine, c.driver, c.mode);
    copy_fixture(c.fixture, "PIC.PCX");
    ASSERT_EQ(show(c.type, "PIC.PCX"), 0);
    const PcxPicture p = decoded(c.fixture);
    // Equal numbers mean that nothing was dithered or renumbered on the way to the screen.
    EXPECT_EQ(screen_part(p.width, p.height), p.pixels);
    const VideoFrame frame = video_visible_frame();
    // Only the colours the picture has are compared; KitHeaderColours covers the registers past
    // them.
    for (int i = 0; i < p.color_count; ++i) {
        // The adapter shows the colour its monitor has nearest to the file's.
        const Rgb want = p.palette[i];
        const Rgb got = frame.palette[i];
        // The three channel differences are added up, and the bound allows 85 for each, one step
        // between the EGA levels 0, 85, 170 and 255.
        EXPECT_LE(std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b), 3 * 85)
            << "colour " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitFilePalettes,
    ::testing::Values(PaletteCase{"ega_350_four_planes", Machine::vga, VGA, VGAMED, 5, "netpbm-4planes"},
                      PaletteCase{"ega_350_packed", Machine::ega, EGA, EGAHI, 5, "netpbm-packed4"},
                      PaletteCase{"ega_350_eight_colours", Machine::vga, VGA, VGAMED, 5, "netpbm-3planes"},
                      PaletteCase{"ega_200_four_planes", Machine::ega64, EGA64, EGA64LO, 3, "netpbm-4planes"},
                      PaletteCase{"ega_350_two_colours", Machine::vga, VGA, VGAMED, 5, "imagemagick-1bit"}),
    [](const ::testing::TestParamInfo<PaletteCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(KitPcxTest, EgaRegistersAreTheHeaderColoursAtTheEgaLevels) {
    start(Machine::vga, VGA, VGAMED);
    // Sixteen pixels at one bit take two bytes per line in each of the four planes.
    std::vector<uint8_t> file = pcx_header(16, 1, 1, 4, 2);
    const uint8_t colors[4][3] = {{0, 0, 0}, {0xAA, 0x55, 0}, {0x60, 0xF0, 0x20}, {255, 255, 255}};
    // The header's palette starts at byte 16 with three bytes per colour, so colour i is at 16 + 3
    // * i.
    for (int i = 0; i < 4; ++i)
        std::memcpy(&file[16 + 3 * i], colors[i], 3);
    // One line of picture data: four planes of two bytes. It is never displayed, as the test needs
    // just the header's colours.
    file.insert(file.end(), 8, 0);
    write("EGA.PCX", file);
    uint8_t palette[pcx_palette_buffer_size] = {};
    ASSERT_EQ(kit_pcx_set_display(5), 0);
    ASSERT_EQ(kit_pcx_read_palette(5, "EGA.PCX", palette), 0);
    ASSERT_EQ(kit_pcx_set_palette(palette), 0);
    // rgbRGB: brown is strong red and weak green (0x14); (0x60, 0xF0, 0x20) is weak red, bright green.
    const uint8_t expected[4] = {0x00, 0x14, 0x32, 0x3F};
    const VideoFrame frame = video_visible_frame();
    for (int i = 0; i < 4; ++i) {
        const Rgb want = gfx_ega_color(expected[i]);
        EXPECT_EQ(frame.palette[i].r, want.r) << i;
        EXPECT_EQ(frame.palette[i].g, want.g) << i;
        EXPECT_EQ(frame.palette[i].b, want.b) << i;
    }
}

TEST_F(KitPcxTest, CgaFileSetsBackgroundAndPaletteOfTheFourColourMode) {
    start(Machine::cga, CGA, CGAC0);
    // Four pixels at two bits fill one byte; the second byte of the line is padding.
    std::vector<uint8_t> file = pcx_header(4, 1, 2, 1, 2);
    file[16] = 0x10;  // blue background
    file[19] = 0x60;  // palette 1, bright: cyan, magenta, white
    // 0x1B is 00 01 10 11 in binary, so the four pixels use each colour number once, in order.
    append_runs(file, {0x1B, 0x00}, 2);
    write("CGA.PCX", file);
    ASSERT_EQ(show(0, "CGA.PCX"), 0);
    EXPECT_EQ(screen_part(4, 1), (std::vector<uint8_t>{0, 1, 2, 3}));
    const VideoFrame frame = video_visible_frame();
    Rgb expected[4];
    gfx_cga4_colors(1, 3, expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame.palette[i].g, expected[i].g) << i;
    // The loop compares green only. Blue 0xAA in entry 0 shows the blue background, and red 0x55
    // in entry 1 tells bright cyan from the dark one, which has no red.
    EXPECT_EQ(frame.palette[0].b, 0xAA);
    EXPECT_EQ(frame.palette[1].r, 0x55);
}

TEST_F(KitPcxTest, CgaTwoColourFileShowsInItsForeground) {
    start(Machine::cga, CGA, CGAHI);
    std::vector<uint8_t> file = pcx_header(8, 1, 1, 1, 2);
    // Colour 1 is the second entry of the header's palette, bytes 19 to 21.
    file[19] = 0xFF;  // colour 1: (255, 255, 85), yellow
    file[20] = 0xFF;
    file[21] = 0x55;
    // 0xF0 lights the left four pixels, and the zero pads the line to two bytes. In PCX data a
    // byte with its top two bits set is a run count, so 0xF0 has to be stored as a run of one.
    append_runs(file, {0xF0, 0x00}, 2);
    write("TWO.PCX", file);
    ASSERT_EQ(show(1, "TWO.PCX"), 0);
    EXPECT_EQ(screen_part(8, 1), (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
    const Rgb yellow = gfx_rgbi_color(14);
    EXPECT_EQ(video_visible_frame().palette[1].b, yellow.b);
    EXPECT_EQ(video_visible_frame().palette[1].r, yellow.r);
}

TEST_F(KitPcxTest, TwoColourTypesHaveNoPalette) {
    start(Machine::egamono, EGAMONO, EGAMONOHI);
    copy_fixture("netpbm-4planes", "PIC.PCX");
    for (int type : {4, 6, 9}) {
        uint8_t palette[pcx_palette_buffer_size];
        // The pattern shows whether the read writes to the buffer: it reports success for these
        // types, yet the first byte must still be 0xA5.
        std::memset(palette, 0xA5, sizeof palette);
        EXPECT_EQ(kit_pcx_read_palette(type, "PIC.PCX", palette), 0) << type;
        EXPECT_EQ(palette[0], 0xA5) << "the buffer is not filled";
        ASSERT_EQ(kit_pcx_set_display(type), 0);
        EXPECT_NE(kit_pcx_set_palette(palette), 0) << type;
    }
}

TEST_F(KitPcxTest, APaletteReadForAnotherTypeDoesNotLoad) {
    start(Machine::vga, VGA, VGAMED);
    copy_fixture("netpbm-4planes", "PIC.PCX");
    uint8_t palette[pcx_palette_buffer_size] = {};
    // The read takes its type as an argument and works before any type has been selected. Reading
    // for 3 and selecting 5 both succeed; only loading the one into the other is refused.
    ASSERT_EQ(kit_pcx_read_palette(3, "PIC.PCX", palette), 0);
    ASSERT_EQ(kit_pcx_set_display(5), 0);
    EXPECT_NE(kit_pcx_set_palette(palette), 0);
}

// Brightness of each screen pixel as the monitor shows it, and the picture's own, averaged.
double mean_brightness(const std::vector<uint8_t>& rgb) {
    double sum = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        sum += 0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2];
    return sum / static_cast<double>(rgb.size() / 3);
}

// Looks up each pixel's number in the frame's palette and writes three bytes per pixel, row by
// row. KitDithering compares the result with pcx_rgb index by index, so both must keep this order.
std::vector<uint8_t> shown_rgb(int width, int height) {
    const VideoFrame frame = video_visible_frame();
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = frame.palette[frame.pixels[static_cast<size_t>(y) * frame.width + x]];
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    return out;
}

struct DitherCase {
    const char* name;
    Machine machine;
    int driver, mode, type;
    const char* fixture;
    bool white_is_white;  // two-colour screens are dithered to black and white
    bool colours_kept;    // sixteen colours chosen for the picture keep each channel on average
};

class KitDithering : public KitPcxTest, public ::testing::WithParamInterface<DitherCase> {};

// More colours than the screen: dithered onto the colours the adapter shows, keeping the picture's
// brightness and, on colour screens, its colours on average.
TEST_P(KitDithering, KeepsThePictureOnAverage) {
    const DitherCase& c = GetParam();
    start(c.machine, c.driver, c.mode);
    copy_fixture(c.fixture, "PIC.PCX");
    ASSERT_EQ(show(c.type, "PIC.PCX"), 0);
    const PcxPicture p = decoded(c.fixture);
    const std::vector<uint8_t> source = pcx_rgb(p);
    std::vector<uint8_t> shown = shown_rgb(p.width, p.height);
    if (c.white_is_white) {
        // Every nonzero channel is raised to full, so a lit pixel counts as white whatever level
        // the monitor's colour has. An area with half its pixels lit then averages 127.5, like the
        // mid grey it stands for.
        for (uint8_t& v : shown)
            v = v ? 255 : 0;
    }
    // Dithering keeps the average only roughly; 12 is a little under five percent of the full
    // range.
    EXPECT_NEAR(mean_brightness(shown), mean_brightness(source), 12.0);
    // The condition includes colours_kept, so the loop does not run at all for the CGA and
    // two-colour rows.
    for (int channel = 0; channel < 3 && c.colours_kept; ++channel) {
        double want = 0, got = 0;
        // Starting at the channel and stepping by 3 visits that channel of every pixel. Both
        // vectors cover the same width and height, so one index serves both.
        for (size_t i = static_cast<size_t>(channel); i < source.size(); i += 3) {
            want += source[i];
            got += shown[i];
        }
        const double pixels = static_cast<double>(source.size() / 3);
        EXPECT_NEAR(got / pixels, want / pixels, 16.0) << "channel " << channel;
    }
}

// Only the sixteen-colour EGA types are held to the average of each channel. The four-colour rows
// are checked for brightness alone, as are the two-colour ones, which are first raised to black
// and white.
INSTANTIATE_TEST_SUITE_P(
    Cases, KitDithering,
    ::testing::Values(
        DitherCase{"ega_350_24bit", Machine::vga, VGA, VGAMED, 5, "imagemagick-24bit", false, true},
        DitherCase{"ega_350_8bit", Machine::vga, VGA, VGAMED, 5, "netpbm-8bit", false, true},
        DitherCase{"ega_200_24bit", Machine::ega, EGA, EGALO, 3, "netpbm-24bit", false, true},
        DitherCase{"cga_four_24bit", Machine::cga, CGA, CGAC3, 0, "netpbm-24bit", false, false},
        DitherCase{"cga_four_sixteen", Machine::cga, CGA, CGAC3, 0, "netpbm-4planes", false, false},
        DitherCase{"ega_mono_24bit", Machine::egamono, EGAMONO, EGAMONOHI, 4, "netpbm-24bit", true, false},
        DitherCase{"hercules_8bit", Machine::herc, HERCMONO, HERCMONOHI, 9, "imagemagick-8bit", true, false},
        DitherCase{"cga_two_sixteen", Machine::cga, CGA, CGAHI, 1, "netpbm-4planes", true, false}),
    [](const ::testing::TestParamInfo<DitherCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(KitPcxTest, ChosenEgaColoursGoDarkestFirst) {
    start(Machine::vga, VGA, VGAMED);
    copy_fixture("imagemagick-24bit", "PIC.PCX");
    ASSERT_EQ(show(5, "PIC.PCX"), 0);
    const VideoFrame frame = video_visible_frame();
    for (int i = 1; i < 16; ++i) {
        const Rgb a = frame.palette[i - 1], b = frame.palette[i];
        // The same brightness weights times 1000, which keeps the comparison in integers. Equal
        // neighbours are allowed, so a colour may appear twice.
        EXPECT_LE(299 * a.r + 587 * a.g + 114 * a.b, 299 * b.r + 587 * b.g + 114 * b.b) << i;
    }
}

TEST_F(KitPcxTest, PictureLargerThanTheScreenIsClipped) {
    start(Machine::vga, VGA, VGAMED);
    // 700 pixels at one bit need 88 bytes, as (700 + 7) / 8 rounds down to 88.
    std::vector<uint8_t> file = pcx_header(700, 400, 1, 4, 88);
    std::vector<uint8_t> planes(static_cast<size_t>(88) * 4 * 400, 0);
    // A line stores its four planes one after the other, 352 bytes in all, so plane 0 of a line
    // starts at line * 352. Filling only that plane sets bit 0 of every pixel.
    for (size_t line = 0; line < 400; ++line)
        std::fill_n(planes.begin() + static_cast<long>(line * 88 * 4), 88, 0xFF);  // plane 0: colour 1
    append_runs(file, planes, 88);
    write("BIG.PCX", file);
    ASSERT_EQ(show(5, "BIG.PCX"), 0);
    const std::vector<uint8_t> screen = screen_part(640, 350);
    // The count has to be the whole screen: the picture reaches both far edges, and no pixel shows
    // a different colour from a row that started in the wrong place.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 1), 640 * 350);
}

struct NoPictureCase {
    const char* name;
    Machine machine;
    int driver, mode, type;
};

class KitNoPicture : public KitPcxTest, public ::testing::WithParamInterface<NoPictureCase> {};

// Only a file that does not open fails the palette read; one that opens but is no picture reads as
// "keep the colours", loads without touching a register, and fails the display step.
TEST_P(KitNoPicture, OnlyAFileThatDoesNotOpenFailsThePaletteRead) {
    const NoPictureCase& c = GetParam();
    start(c.machine, c.driver, c.mode);
    // A directory under the file's name is one way for an open to fail; GONE.PCX, which is never
    // created, is the other.
    fs::create_directory(temp_dir() / "X.PCX");
    write("EMPTY.PCX", {});
    // Longer than the 128-byte PCX header, so this file is refused for its contents, while the
    // empty file and the 16-byte PNG start are also too short.
    write("TEXT.PCX", std::vector<uint8_t>(300, 'a'));
    write("PNG.PCX", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    ASSERT_EQ(kit_pcx_set_display(c.type), 0);
    // Taken after the type is selected, so any difference found later comes from the palette or
    // display calls.
    const VideoFrame before = video_visible_frame();
    for (const char* name : {"X.PCX", "GONE.PCX"}) {
        uint8_t palette[pcx_palette_buffer_size] = {};
        EXPECT_NE(kit_pcx_read_palette(c.type, name, palette), 0) << name;
        EXPECT_NE(kit_pcx_display_file(name, 0, 0, 0), 0) << name;
    }
    for (const char* name : {"EMPTY.PCX", "TEXT.PCX", "PNG.PCX"}) {
        uint8_t palette[pcx_palette_buffer_size] = {};
        EXPECT_EQ(kit_pcx_read_palette(c.type, name, palette), 0) << name;
        EXPECT_EQ(kit_pcx_set_palette(palette), 0) << name;
        EXPECT_NE(kit_pcx_display_file(name, 0, 0, 0), 0) << name;
        const VideoFrame after = video_visible_frame();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after.palette[i].r, before.palette[i].r) << name << " colour " << i;
            EXPECT_EQ(after.palette[i].g, before.palette[i].g) << name << " colour " << i;
            EXPECT_EQ(after.palette[i].b, before.palette[i].b) << name << " colour " << i;
        }
    }
}

// A picture displayed away from the left edge is clipped at the screen's right edge and bottom: no
// row runs on into the next one, nor past the end of the page.
TEST_F(KitPcxTest, APictureShownAwayFromTheCornerIsClippedAtTheRightAndTheBottom) {
    struct Case {
        const char* name;
        int x, y;
        int width, height;  // the file's picture, larger than what is left of the screen
    };
    // Each picture reaches past the right edge, and the last one also past the bottom: it starts
    // at row 330 with 30 rows, and 20 are left. Columns 100 and 1 are not multiples of 8, so those
    // pictures begin inside a screen byte; column 600 begins on one.
    const Case cases[] = {
        {"the screen's width at x 100", 100, 10, 640, 20},
        {"wider than the screen at x 1", 1, 40, 720, 8},
        {"down to the last row at x 600", 600, 330, 640, 30},
    };
    start(Machine::vga, VGA, VGAMED);
    ASSERT_EQ(kit_pcx_set_display(5), 0);
    // The picture is all colour 0, so any other number tells untouched screen from picture.
    constexpr int ground = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounded up to whole bytes: 640 pixels give 80, 720 give 90.
        const int bytes_per_line = (c.width + 7) / 8;
        std::vector<uint8_t> file = pcx_header(c.width, c.height, 1, 4, bytes_per_line);
        append_runs(file, std::vector<uint8_t>(static_cast<size_t>(4 * bytes_per_line * c.height), 0),
                    static_cast<size_t>(bytes_per_line));
        write("WIDE.PCX", file);
        setfillstyle(SOLID_FILL, ground);
        // Repaints the whole screen for each case, or the zeros of the previous picture would be
        // taken for this one's.
        bar(0, 0, 639, 349);
        ASSERT_EQ(kit_pcx_display_file("WIDE.PCX", c.x, c.y, 0), 0);
        const VideoFrame frame = video_visible_frame();
        // The last row of the picture that is on the screen. The first case gives 10 + 20 - 1 =
        // 29; the last would give 359 and stops at 349.
        const int bottom = std::min(349, c.y + c.height - 1);
        // One row above and one below are included, because a row that ran on past the right edge
        // would show up at the left of the next one.
        for (int y = c.y - 1; y <= std::min(349, bottom + 1); ++y) {
            for (int x = 0; x < 640; ++x) {
                // There is no right limit to test, since every case's picture reaches the edge of
                // the screen.
                const bool in_picture = y >= c.y && y <= bottom && x >= c.x;
                const uint8_t pixel = frame.pixels[static_cast<size_t>(y) * frame.width + x];
                // ASSERT stops at the first wrong pixel; a shifted picture would otherwise report
                // thousands.
                ASSERT_EQ(pixel, in_picture ? 0 : ground) << x << "," << y;
            }
        }
    }
}

// Only types that take a palette are listed, because the test expects kit_pcx_set_palette to
// succeed.
INSTANTIATE_TEST_SUITE_P(Cases, KitNoPicture,
                         ::testing::Values(NoPictureCase{"ega_350", Machine::vga, VGA, VGAMED, 5},
                                           NoPictureCase{"ega_200", Machine::ega64, EGA64, EGA64LO, 3},
                                           NoPictureCase{"cga_four", Machine::cga, CGA, CGAC1, 0},
                                           NoPictureCase{"cga_two", Machine::cga, CGA, CGAHI, 1}),
                         [](const ::testing::TestParamInfo<NoPictureCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

struct HeaderColoursCase {
    const char* name;
    Machine machine;
    int driver, mode, type;
    bool header_gives_all;  // the header's sixteen entries all set, or only the picture's four
};

class KitHeaderColours : public KitPcxTest, public ::testing::WithParamInterface<HeaderColoursCase> {};

// A four-colour file (one bit, two planes) on a sixteen-colour screen: the registers past its four
// take the header's colours where the header gives them, else the usual ones, never black.
TEST_P(KitHeaderColours, RegistersPastThePicturesColoursAreNeverLeftBlack) {
    const HeaderColoursCase& c = GetParam();
    start(c.machine, c.driver, c.mode);
    std::vector<uint8_t> file = pcx_header(8, 1, 1, 2, 1);
    const int given = c.header_gives_all ? 16 : 4;
    // Entry i gets the usual colour 15 - i, so the header's palette runs opposite to the usual one
    // and the two can be told apart. Entry 15 would come out black that way, so it is made white
    // and no register is expected to be black.
    for (int i = 0; i < given; ++i) {
        const Rgb color = i == 15 ? Rgb{255, 255, 255} : gfx_rgbi_color(15 - i);
        file[16 + 3 * i] = color.r;
        file[17 + 3 * i] = color.g;
        file[18 + 3 * i] = color.b;
    }
    // Plane 0 is 11110000 and plane 1 is 11001100, plane 1 counting 2. The pixel pairs are
    // therefore 1 + 2 = 3, then 1, 2 and 0.
    append_runs(file, {0xF0, 0xCC}, 1);
    write("FOUR.PCX", file);
    ASSERT_EQ(show(c.type, "FOUR.PCX"), 0);
    EXPECT_EQ(screen_part(8, 1), (std::vector<uint8_t>{3, 3, 1, 1, 2, 2, 0, 0}));
    const VideoFrame frame = video_visible_frame();
    for (int i = 0; i < 16; ++i) {
        // With four colours given, register 3 expects the header's colour 12 and register 4 the
        // usual colour 4. With all sixteen given, register 4 expects colour 11.
        const Rgb want = c.header_gives_all || i < 4 ? (i == 15 ? Rgb{255, 255, 255} : gfx_rgbi_color(15 - i))
                                                     : gfx_rgbi_color(i);
        EXPECT_EQ(frame.palette[i].r, want.r) << i;
        EXPECT_EQ(frame.palette[i].g, want.g) << i;
        EXPECT_EQ(frame.palette[i].b, want.b) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitHeaderColours,
    ::testing::Values(HeaderColoursCase{"ega_350_sixteen_given", Machine::vga, VGA, VGAMED, 5, true},
                      HeaderColoursCase{"ega_350_four_given", Machine::vga, VGA, VGAMED, 5, false},
                      HeaderColoursCase{"ega_200_sixteen_given", Machine::ega64, EGA64, EGA64LO, 3, true},
                      HeaderColoursCase{"ega_200_four_given", Machine::ega64, EGA64, EGA64LO, 3, false}),
    [](const ::testing::TestParamInfo<HeaderColoursCase>& param_info) {
        return std::string(param_info.param.name);
    });
