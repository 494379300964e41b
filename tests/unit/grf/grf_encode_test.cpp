// The encoder's own rules: runs as the stream stores them, the info text, the check chain.
#include <gtest/gtest.h>

#include "tools/grfmake/grf_encode.h"

namespace {

struct RunCase {
    uint8_t data;
    int count;
    std::vector<uint8_t> bytes;
};

class Runs : public ::testing::TestWithParam<RunCase> {};

// A count byte is 0xC0 plus a count of up to 63, followed by the data. One or two bytes below 0xC0
// are stored as they are, but 0xC0 and above need a count even when single, or they would be read
// as one. Eighty 0xFF bytes split into 63 (0xFF, 0xFF) and 17 (0xD1, 0xFF).
TEST_P(Runs, AreStoredAsTheShortestItems) {
    const RunCase& c = GetParam();
    std::vector<uint8_t> stream;
    grf_append_run(stream, c.data, c.count);
    EXPECT_EQ(stream, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Grf, Runs,
                         ::testing::Values(RunCase{0x12, 1, {0x12}}, RunCase{0x12, 2, {0x12, 0x12}},
                                           RunCase{0x12, 3, {0xC3, 0x12}}, RunCase{0xBF, 1, {0xBF}},
                                           RunCase{0xC0, 1, {0xC1, 0xC0}}, RunCase{0xC5, 2, {0xC2, 0xC5}},
                                           RunCase{0xFF, 80, {0xFF, 0xFF, 0xD1, 0xFF}},
                                           RunCase{0x00, 64, {0xFF, 0x00, 0x00}}, RunCase{0x00, 0, {}}));

TEST(GrfInfoText, IsFourteenCharactersWithinTheRange) {
    EXPECT_EQ(grf_info_text("LAKE"), "LAKE          ");
    EXPECT_EQ(grf_info_text("A VERY LONG TITLE INDEED"), "A VERY LONG TI");
    // The accented letter is two bytes in UTF-8 and becomes two question marks; the tilde is still
    // in range, while 0x7F and the tab are not.
    EXPECT_EQ(grf_info_text("caf\xC3\xA9~\x7F\t"), "caf??~??      ");
}

// The worked example of the format document.
TEST(GrfCheckChain, FollowsTheNameAsPassed) {
    // Adds the name's length and then its first two characters: 60 + 11 = 71, 71 + 84 ('T') = 155,
    // 155 + 69 ('E') = 224.
    const GrfChecks upper = grf_check_chain(60, "TESSARO.GRF");
    EXPECT_EQ(upper.check_2, 71);
    EXPECT_EQ(upper.check_3, 155);
    EXPECT_EQ(upper.check_4, 224);
    const GrfChecks coinciding = grf_check_chain(101, "TESSARO.GRF");
    EXPECT_EQ(coinciding.check_2, 112);
    EXPECT_EQ(coinciding.check_3, 196);
    // 196 + 69 is 265, yet the result is 14 and not 9: the sum does not simply wrap at a byte.
    EXPECT_EQ(coinciding.check_4, 14);
    const GrfChecks lower = grf_check_chain(60, "tessaro.grf");
    EXPECT_NE(lower.check_3, upper.check_3);
}

TEST(GrfInterleave, PutsCoincidingCopiesInOrder) {
    std::vector<uint8_t> stream(120);
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<uint8_t>(i);
    const GrfChecks checks = grf_check_chain(101, "TESSARO.GRF");
    const std::vector<uint8_t> out = grf_interleave_checks(stream, checks);
    // 120 stream bytes and three copies; the stream ends before check_4's position.
    ASSERT_EQ(out.size(), 123u);
    EXPECT_EQ(out[37], 112);  // before stream byte 37
    EXPECT_EQ(out[38], 37);
    EXPECT_EQ(out[102], 101);  // check_1's copy, then check_3's, before stream byte 101
    EXPECT_EQ(out[103], 196);
    EXPECT_EQ(out[104], 101);
}

}  // namespace
