/*
 * Checks how a picture file is recognised by its extension and how show_picture brings it to the
 * screen. A PCX case starts graphics on the chosen machine, writes a tiny picture, a text file or
 * nothing, calls show_picture, and compares the traced kit calls, status lines and picture records
 * with what the case lists. The case's message steers the test: empty means the picture must
 * appear, and any other text leads through the failing path with its key press. The last test
 * draws a GRF file under two values of picture_source.
 */
#include "pictures/show_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "platform/devices/clock.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/machine.h"
#include "platform/services/dos_files.h"
#include "ui_fixture.h"

struct KindCase {
    const char* path;
    bool pcx;
    bool grf;
};

class PictureKindByName : public ::testing::TestWithParam<KindCase> {};

TEST_P(PictureKindByName, OnlyTheWholeLastExtensionCountsInAnyCase) {
    const KindCase& c = GetParam();
    // Both functions are held to the same answer for PCX, so changing one without the other fails
    // here.
    EXPECT_EQ(is_pcx_path(c.path), c.pcx) << c.path;
    EXPECT_EQ(has_extension(c.path, ".PCX"), c.pcx) << c.path;
    EXPECT_EQ(has_extension(c.path, ".GRF"), c.grf) << c.path;
}

// SHOT.PCXX and SHOT.PC rule out matching by a common beginning, and PCX without a dot is a name,
// not an extension. In A.GRF.PCX only the part from the last dot counts, while .GRF matches
// although nothing stands before the dot.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureKindByName,
    ::testing::Values(KindCase{"SHOT.PCX", true, false}, KindCase{"shot.pcx", true, false},
                      KindCase{"A.B.PCX", true, false}, KindCase{"SHOT.PCXX", false, false},
                      KindCase{"SHOT.PC", false, false}, KindCase{"PCX", false, false},
                      KindCase{"PCX.GRF", false, true}, KindCase{"Tessaro.Grf", false, true},
                      KindCase{"A.GRF.PCX", true, false}, KindCase{"SHOT.", false, false},
                      KindCase{".GRF", false, true}, KindCase{"", false, false}));

class ShowPictureTest : public UiTest {};

// A small sixteen-colour PCX file: 8 x 2 pixels of colour 1, which the header makes white.
std::string small_pcx() {
    std::string file(128, '\0');
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 1;
    file[8] = 7;   // xmax
    file[10] = 1;  // ymax
    // The header's palette begins at byte 16 with three bytes a colour, so colour 1 takes bytes 16
    // + 3 = 19 to 21.
    file[19] = static_cast<char>(0xFF);
    file[20] = static_cast<char>(0xFF);
    file[21] = static_cast<char>(0xFF);
    file[65] = 4;
    // One byte would hold 8 pixels of a plane, but PCX keeps the bytes per plane line even, hence
    // 2.
    file[66] = 2;
    // The length 9 is passed explicitly because the row contains zero bytes, and a plain C string
    // would end at the first of them.
    for (int line = 0; line < 2; ++line)
        file += std::string("\xC1\xFF\x00\x00\x00\x00\x00\x00\x00", 9);  // plane 0 set, planes 1-3 clear
    return file;
}

struct PcxCase {
    const char* name;
    Machine machine;
    int driver, mode, type;
    const char* file;  // written as SHOT.PCX: "pcx" a picture, "text" no PCX file, "" none
    // In call order; a step that fails comes last and carries the suffix " failed".
    std::vector<std::string> kit_calls;
    const char* message;  // "" when the picture is shown
};

class ShowPcx : public UiTest, public ::testing::WithParamInterface<PcxCase> {
  protected:
    std::vector<std::string> kit_calls() const {
        std::vector<std::string> out;
        // A nonzero result marks the entry as failed, so comparing one list checks the order of
        // the steps and their outcome together.
        for (const TraceRecord& r : trace_.of("kit"))
            out.push_back(r.str("op") + (r.num("result") == 0 ? "" : " failed"));
        return out;
    }
};

// The kit calls in their order, and the message of the step that fails, with its prompt and pause.
TEST_P(ShowPcx, CallsTheKitInOrderAndReportsTheFailingStep) {
    const PcxCase& c = GetParam();
    machine_options.machine = c.machine;
    registerdriver(&cga_driver);
    registerdriver(&ega_vga_driver);
    registerdriver(&herc_driver);
    // initgraph takes pointers to both values, and the case is const, so it gets local copies.
    int driver = c.driver, mode = c.mode;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    measure_screen();
    display_profile.graph_driver = static_cast<int16_t>(c.driver);
    display_profile.pcx_display_type = static_cast<int16_t>(c.type);
    const std::filesystem::path dir = make_picture_dir({});
    // With "" neither line writes SHOT.PCX. Each stream is a temporary that closes at the end of
    // its statement, so the file is complete on disk before show_picture opens it.
    if (std::string(c.file) == "pcx") std::ofstream(dir / "SHOT.PCX", std::ios::binary) << small_pcx();
    if (std::string(c.file) == "text") std::ofstream(dir / "SHOT.PCX") << "not a picture";
    // The flag starts at the opposite of the expected outcome: 0 where success must leave 1, and 1
    // where a failure must leave 0. A show_picture that didn't touch it would fail either way.
    game_flags.picture_ready = std::string(c.message).empty() ? 0 : 1;
    const bool fails = !std::string(c.message).empty();
    // Only the failing path prompts, so only it is given a key. The later check that the player
    // has finished proves that the key was really asked for.
    if (fails) play({any_key()});
    const int64_t start = clock_ms();
    show_picture("SHOT.PCX");
    EXPECT_EQ(kit_calls(), c.kit_calls);
    EXPECT_TRUE(player_.finished());
    if (fails) {
        EXPECT_EQ(game_flags.picture_ready, 0);
        // A failing display step comes after the screen was cleared and the file's name shown.
        std::vector<std::string> shown = {std::string(c.message) + ":PRESS ANY KEY"};
        // An unreadable picture thus expects two lines, SHOT.PCX and then "PCX Display Error:PRESS
        // ANY KEY", while a refused type expects its message alone. The test for an empty list
        // must come first, since back() may not be called on one and no_pcx_display makes no kit
        // calls.
        if (!c.kit_calls.empty() && c.kit_calls.back() == "pcx_display_file failed")
            shown.insert(shown.begin(), "SHOT.PCX");
        EXPECT_EQ(trace_.statuses(), shown);
        EXPECT_GE(clock_ms() - start, 500);
        EXPECT_TRUE(trace_.of("picture").empty());
        return;
    }
    EXPECT_EQ(game_flags.picture_ready, 1);
    EXPECT_EQ(trace_.statuses(), std::vector<std::string>{"SHOT.PCX"});
    const auto pictures = trace_.of("picture");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].str("kind"), "pcx");
    // getpixel gives a colour number, not a brightness, so it is looked up in the visible palette.
    // Taking the strongest channel lets a tinted white pass too.
    const Rgb shown = video_visible_frame().palette[getpixel(0, 0)];
    EXPECT_GE(std::max({shown.r, shown.g, shown.b}), 0xF0) << "the picture's white, or the monitor's own";
    // The picture covers x 0 to 7, so x 8 is the first pixel beside it.
    EXPECT_EQ(getpixel(8, 0), 0u) << "the screen was cleared";
}

const std::vector<std::string> with_palette = {"pcx_set_display", "pcx_read_palette", "pcx_set_palette",
                                               "pcx_display_file"};
const std::vector<std::string> without_palette = {"pcx_set_display", "pcx_display_file"};

// The same absent file fails at different steps: with a palette step pcx_read_palette meets it
// first, without one it is pcx_display_file. Type -99 stops before any kit call, and on the
// Hercules pcx_select_page has to precede pcx_set_display.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowPcx,
    ::testing::Values(
        PcxCase{"vga", Machine::vga, VGA, VGAMED, 5, "pcx", with_palette, ""},
        PcxCase{"ega_64k", Machine::ega64, EGA64, EGA64LO, 3, "pcx", with_palette, ""},
        PcxCase{"cga", Machine::cga, CGA, CGAC3, 0, "pcx", with_palette, ""},
        PcxCase{"cga_two_colours", Machine::cga, CGA, CGAHI, 1, "pcx", with_palette, ""},
        PcxCase{"ega_mono", Machine::egamono, EGAMONO, EGAMONOHI, 4, "pcx", without_palette, ""},
        PcxCase{"mcga_480", Machine::mcga, MCGA, MCGAHI, 6, "pcx", without_palette, ""},
        PcxCase{"hercules_switch_first",
                Machine::herc,
                HERCMONO,
                HERCMONOHI,
                9,
                "pcx",
                {"pcx_select_page", "pcx_set_display", "pcx_display_file"},
                ""},
        PcxCase{"no_pcx_display", Machine::mcga, MCGA, MCGAMED, -99, "pcx", {}, "PCX Not Available"},
        PcxCase{"type_refused",
                Machine::vga,
                VGA,
                VGAMED,
                40,
                "pcx",
                {"pcx_set_display failed"},
                "PCX Set Display Error"},
        PcxCase{"missing_file_palette_first",
                Machine::vga,
                VGA,
                VGAMED,
                5,
                "",
                {"pcx_set_display", "pcx_read_palette failed"},
                "PCX Get Palette Error"},
        PcxCase{"not_a_pcx_file",
                Machine::vga,
                VGA,
                VGAMED,
                5,
                "text",
                {"pcx_set_display", "pcx_read_palette", "pcx_set_palette", "pcx_display_file failed"},
                "PCX Display Error"},
        PcxCase{"missing_file_without_palette",
                Machine::egamono,
                EGAMONO,
                EGAMONOHI,
                4,
                "",
                {"pcx_set_display", "pcx_display_file failed"},
                "PCX Display Error"},
        PcxCase{"screen_in_another_mode",
                Machine::vga,
                VGA,
                VGAHI,
                5,
                "pcx",
                {"pcx_set_display", "pcx_read_palette", "pcx_set_palette", "pcx_display_file failed"},
                "PCX Display Error"}),
    CaseName());

TEST_F(ShowPictureTest, GrfPictureIsDrawnWhateverTheListAndLeavesReadyAlone) {
    start_screen();
    ASSERT_TRUE(dos_set_directory(std::string(TESSARO_SOURCE_DIR) + "/tests/e2e/fixtures"));
    // The spelled-out uint8_t makes the list's element type match the setting.
    for (const uint8_t source : {uint8_t{1}, uint8_t{0}}) {
        game_settings.picture_source = source;
        game_flags.picture_ready = 0;
        show_picture("PLAIN.GRF");
        EXPECT_EQ(game_flags.picture_ready, 0);
    }
    const auto pictures = trace_.of("picture");
    // One record for each pass of the loop, so neither value of picture_source kept the picture
    // from being drawn.
    ASSERT_EQ(pictures.size(), 2u);
    for (const TraceRecord& picture : pictures) {
        EXPECT_EQ(picture.str("path"), "PLAIN.GRF");
        EXPECT_EQ(picture.str("kind"), "grf");
    }
}
