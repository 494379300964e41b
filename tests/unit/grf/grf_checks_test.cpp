// The integrity checks: guards, info_text, the check chain bound to the file name, the stream check
// bytes, and both failures of the renderer.
#include <algorithm>
#include <fstream>
#include <functional>

#include "grf_fixture.h"
#include "pictures/grf_format.h"
#include "platform/graphics/graphics.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/recording/trace.h"
#include "support/test_host.h"

namespace {

// Compared for equality with everything printed during the render, so both line ends count and any
// extra output fails the test.
constexpr char gfx_error[] = "GRF INPUT FILE ERROR\n\n";

// A box with a seed inside, bound to TESSARO.GRF.
GrfImage boxed_picture() {
    // The seed sits at (150, 150), the pixel PixelWatcher samples, and fills with colour 3 on the
    // VGA screen. A check_1 of 60 lies between the positions of the check_2 and check_3 copies, so
    // the four copies stand apart; the damage table indexes them in that order.
    GrfImage image;
    image.header.info_text = "CHECKED";
    image.header.check_1 = 60;
    image.stream = boxes_stream({{100, 100, 200, 200}});
    image.seeds = {{150, 150, 3, 7, 4}};
    return image;
}

// Offset in the file of the header byte or word at `offset`.
void put_byte(std::vector<uint8_t>& bytes, int offset, int value) {
    bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(value);
}
// Stores the low byte first. Negative values keep their two's complement form: -32768 becomes
// 0x00, 0x80.
void put_word(std::vector<uint8_t>& bytes, int offset, int value) {
    put_byte(bytes, offset, value & 0xFF);
    put_byte(bytes, offset + 1, (value >> 8) & 0xFF);
}

// Where each stream check byte stands in a file, as the format places them.
std::vector<size_t> check_byte_offsets(int check_1, size_t stream_length) {
    // A copy stands before the stream byte of its position, and each copy already placed pushes
    // the next one along by a byte, hence the added offsets.size(). With check_1 = 60, check_2's
    // copy is at header + 37, check_1's at header + 60 + 1 and check_3's at header + 101 + 2. With
    // check_1 = 101 two copies share a position and land at header + 102 and header + 103.
    std::vector<size_t> offsets;
    const int positions[4] = {check_1, grf_check_position_2, grf_check_position_3, grf_check_position_4};
    // The shorter of the stream and the bound ends the search, so a position that the stream does
    // not reach, or a check_1 at or above the bound, yields no offset.
    for (size_t k = 0; k < stream_length && k < static_cast<size_t>(grf_check_bound); ++k) {
        for (int p : positions) {
            if (p == static_cast<int>(k)) offsets.push_back(grf_header_size + k + offsets.size());
        }
    }
    return offsets;
}

// Watches one screen pixel whenever drawing costs time, so a test sees the screen before a fatal
// exit closes graphics.
struct PixelWatcher {
    PixelWatcher() {
        // The callback holds this and the tests install the address of host, so a watcher must
        // stay in place while installed and be uninstalled before it goes out of scope.
        host.on_time = [this] { seen.push_back(getpixel(150, 150)); };
    }
    TestHost host;
    std::vector<unsigned> seen;
};

// One way to spoil a file. The change is applied to finished bytes encoded for TESSARO.GRF, so no
// check is recomputed after it, and the file is then saved under open_as, which lets the name
// disagree with the checks on its own. The name also becomes part of the test's name, so it must
// be unique and use letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* open_as;  // the path the game passes
    bool fails;
};

// The name rows show what the chain takes from the name: its length and its first two characters,
// case included, so TEXXXXX.GRF passes. Guard 1 passes one above its limit and guard 2 one below;
// equality fails for all four. In the stream rows, indexes 0, 1 and 3 pick the copies of check_2,
// check_1 and check_4, and 10000 merely stands for a stream long enough to reach them all.
const Damage damages[] = {
    {"intact", [](std::vector<uint8_t>&) {}, "TESSARO.GRF", false},
    {"same_length_and_first_two_characters", [](std::vector<uint8_t>&) {}, "TEXXXXX.GRF", false},
    {"name_of_other_length", [](std::vector<uint8_t>&) {}, "TESSARO1.GRF", true},
    {"other_first_character", [](std::vector<uint8_t>&) {}, "RESSARO.GRF", true},
    {"other_second_character", [](std::vector<uint8_t>&) {}, "TASSARO.GRF", true},
    {"name_in_lower_case", [](std::vector<uint8_t>&) {}, "tessaro.grf", true},
    {"guard_1_just_above", [](auto& b) { put_word(b, grf_offset_guard_1, grf_guard_value_1 + 1); },
     "TESSARO.GRF", false},
    {"guard_1_equal", [](auto& b) { put_word(b, grf_offset_guard_1, grf_guard_value_1); }, "TESSARO.GRF",
     true},
    {"guard_2_equal", [](auto& b) { put_word(b, grf_offset_guard_2, grf_guard_value_1); }, "TESSARO.GRF",
     true},
    {"guard_2_just_below", [](auto& b) { put_word(b, grf_offset_guard_2, grf_guard_value_1 - 1); },
     "TESSARO.GRF", false},
    {"guard_3_equal", [](auto& b) { put_word(b, grf_offset_guard_3, grf_guard_value_2); }, "TESSARO.GRF",
     true},
    {"guard_4_equal", [](auto& b) { put_word(b, grf_offset_guard_4, grf_guard_value_2); }, "TESSARO.GRF",
     true},
    {"guard_4_negative", [](auto& b) { put_word(b, grf_offset_guard_4, -32768); }, "TESSARO.GRF", false},
    {"info_text_range_ends",
     [](auto& b) {
         // The first and the last of the fourteen characters take the two limits, which are both
         // allowed.
         put_byte(b, grf_offset_info_text, grf_info_first);
         put_byte(b, grf_offset_info_text + 13, grf_info_last);
     },
     "TESSARO.GRF", false},
    {"info_text_below_range", [](auto& b) { put_byte(b, grf_offset_info_text + 3, grf_info_first - 1); },
     "TESSARO.GRF", true},
    {"info_text_above_range", [](auto& b) { put_byte(b, grf_offset_info_text + 13, grf_info_last + 1); },
     "TESSARO.GRF", true},
    {"check_2_wrong", [](auto& b) { ++b[grf_offset_check_2]; }, "TESSARO.GRF", true},
    {"check_3_wrong", [](auto& b) { ++b[grf_offset_check_3]; }, "TESSARO.GRF", true},
    {"check_4_wrong", [](auto& b) { ++b[grf_offset_check_4]; }, "TESSARO.GRF", true},
    {"check_1_changed_alone", [](auto& b) { ++b[grf_offset_check_1]; }, "TESSARO.GRF", true},
    {"stream_copy_of_check_2_wrong", [](auto& b) { ++b[check_byte_offsets(60, 10000)[0]]; }, "TESSARO.GRF",
     true},
    {"stream_copy_of_check_1_wrong", [](auto& b) { ++b[check_byte_offsets(60, 10000)[1]]; }, "TESSARO.GRF",
     true},
    {"stream_copy_of_check_4_wrong", [](auto& b) { ++b[check_byte_offsets(60, 10000)[3]]; }, "TESSARO.GRF",
     true},
};

class Damaged : public GrfTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(Damaged, DrawsInFullAndFailsOnlyWhenACheckFails) {
    const Damage& d = GetParam();
    start_screen(vga_profile);
    std::vector<uint8_t> bytes = grf_file_bytes(boxed_picture(), "TESSARO.GRF");
    d.change(bytes);
    // Saved under the name that will be opened, so a wrong name is caught by the check chain and
    // not as a missing file.
    write_file(d.open_as, bytes);
    PixelWatcher watcher;
    host_install(&watcher.host);
    // SetUp chose the fast speed; at the original speed drawing costs time, which is what makes
    // the watcher sample its pixel.
    machine_options.speed = DrawSpeed::original;
    const RenderOutcome outcome = render(d.open_as);
    host_install(nullptr);
    if (d.fails) {
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.printed, gfx_error);
    } else {
        EXPECT_FALSE(outcome.exited) << outcome.printed;
    }
    // Drawn to the end whatever the outcome: the box was filled.
    EXPECT_NE(std::find(watcher.seen.begin(), watcher.seen.end(), 3u), watcher.seen.end());
}

INSTANTIATE_TEST_SUITE_P(Grf, Damaged, ::testing::ValuesIn(damages),
                         [](const auto& p) { return std::string(p.param.name); });

// A failed check is only reported after the whole file, fills included, is drawn.
TEST_F(GrfTest, ADamagedNameStillDrawsEverySeedBeforeFailing) {
    start_screen(vga_profile);
    // The chain was built for an eleven-character name starting with TE, while this one has nine
    // characters and starts with OT, so the checks must fail.
    write_file("OTHER.GRF", grf_file_bytes(boxed_picture(), "TESSARO.GRF"));
    PixelWatcher watcher;
    host_install(&watcher.host);
    machine_options.speed = DrawSpeed::original;
    trace_open(directory_ + "/trace.json");
    const RenderOutcome outcome = render("OTHER.GRF");
    // Closed before the file is read back, so that the events are all in it.
    trace_close();
    host_install(nullptr);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.printed, gfx_error);
    EXPECT_NE(std::find(watcher.seen.begin(), watcher.seen.end(), 3u), watcher.seen.end());
    std::ifstream trace(directory_ + "/trace.json");
    std::string all((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    const size_t picture = all.find("\"ev\":\"picture\"");
    const size_t fatal = all.find("\"ev\":\"fatal\"");
    ASSERT_NE(picture, std::string::npos) << all;
    ASSERT_NE(fatal, std::string::npos) << all;
    // Events are written in the order they happen, so a smaller offset in the text means an
    // earlier event; with the status check below, the order must be status, picture, fatal.
    EXPECT_LT(picture, fatal);
    const size_t status = all.find("\"ev\":\"status\",\"t\":");
    ASSERT_NE(status, std::string::npos) << all;
    EXPECT_NE(all.find("\"text\":\"DRAWING\"", status), std::string::npos) << all;
    EXPECT_LT(status, picture);
    EXPECT_NE(all.find("\"path\":\"OTHER.GRF\""), std::string::npos);
    EXPECT_NE(all.find("\"kind\":\"grf\""), std::string::npos);
}

TEST_F(GrfTest, AMissingFileFailsBeforeDrawing) {
    start_screen(vga_profile);
    setfillstyle(SOLID_FILL, 6);
    bar(0, 0, 639, 349);
    setfillstyle(EMPTY_FILL, 0);
    trace_open(directory_ + "/trace.json");
    const RenderOutcome outcome = render("NOTHERE.GRF");
    trace_close();
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    // A file that cannot be opened has its own message, with a space before the line ends,
    // distinct from the one for failed checks.
    EXPECT_EQ(outcome.printed, "INPUT FILE ERROR \n\n");
    std::ifstream trace(directory_ + "/trace.json");
    std::string all((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    // With neither a status nor a picture event in the trace, the failure came before drawing
    // began.
    EXPECT_EQ(all.find("\"ev\":\"status\""), std::string::npos) << all;
    EXPECT_EQ(all.find("\"ev\":\"picture\""), std::string::npos) << all;
    EXPECT_NE(all.find("INPUT FILE ERROR "), std::string::npos) << all;
}

// Stream check bytes: present exactly at the positions the stream reaches, coinciding positions
// both read, check_1 at or above the bound without a copy; each copy is checked.
struct Placement {
    int check_1;
    size_t stream_length;
};

class CheckPlacement : public GrfTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(CheckPlacement, CopiesStandWhereTheStreamReachesAndEachIsChecked) {
    const Placement& c = GetParam();
    start_screen(vga_profile);
    // 0x7F is below 0xC0, so each byte stands for itself, and its clear top bit gives one ink
    // pixel at the left of its eight. Byte 81 therefore marks x = 8, y = 11. A check byte mistaken
    // for picture data would disturb or lengthen this pattern.
    GrfImage image = image_with(std::vector<uint8_t>(c.stream_length, 0x7F));
    image.header.start_y = 10;
    image.header.check_1 = static_cast<uint8_t>(c.check_1);
    const std::vector<uint8_t> bytes = grf_file_bytes(image, "TESSARO.GRF");
    const std::vector<size_t> offsets = check_byte_offsets(c.check_1, c.stream_length);
    // There are no seeds, so the size must be the header, the stream and one byte per copy; the
    // offsets are used as indexes below only once this holds.
    ASSERT_EQ(bytes.size(), grf_header_size + c.stream_length + offsets.size());

    write_file("TESSARO.GRF", bytes);
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    PixelSet expected;
    for (size_t i = 0; i < c.stream_length; ++i) {
        const int x = static_cast<int>(i % 80) * 8;
        const int y = 10 + static_cast<int>(i / 80);
        // Column 0 is left out because inner_ink() starts at column 1.
        if (x > 0) expected.insert({x, y});
    }
    EXPECT_EQ(inner_ink(), expected);

    for (size_t offset : offsets) {
        // A fatal exit closes graphics, so the screen is started again for each damaged copy.
        start_screen(vga_profile);
        std::vector<uint8_t> damaged = bytes;
        // Flipping one bit guarantees a different value, and starting from the intact bytes leaves
        // exactly one copy wrong each time.
        damaged[offset] ^= 0x40;
        write_file("TESSARO.GRF", damaged);
        const RenderOutcome outcome = render("TESSARO.GRF");
        EXPECT_TRUE(outcome.exited) << "check byte at " << offset;
        EXPECT_EQ(outcome.printed, gfx_error);
    }
}

// The short streams stop on either side of a position: with check_1 = 60, 37 bytes reach no copy,
// 38 reach check_2's, and 101 reach those of check_2 and check_1 but not check_3's. Where no copy
// is reached, the damage loop has nothing to do.
INSTANTIATE_TEST_SUITE_P(Grf, CheckPlacement,
                         ::testing::Values(Placement{5, 1000}, Placement{37, 1000}, Placement{101, 1000},
                                           Placement{173, 174}, Placement{199, 1000}, Placement{200, 1000},
                                           Placement{255, 1000}, Placement{60, 30}, Placement{60, 37},
                                           Placement{60, 38}, Placement{60, 101}, Placement{120, 102},
                                           Placement{0, 1}));

// The renderer's documented leftovers: empty fill in the ink colour, drawing colour paper.
TEST_F(GrfTest, LeavesEmptyFillInInkAndPaperAsDrawingColour) {
    start_screen(vga_profile);
    write_file("TESSARO.GRF", grf_file_bytes(boxed_picture(), "TESSARO.GRF"));
    ASSERT_FALSE(render("TESSARO.GRF").exited);
    FillSettings fill{};
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, EMPTY_FILL);
    EXPECT_EQ(fill.color, 0);
    EXPECT_EQ(getcolor(), 15);
}

}  // namespace
