#include "print/screen_print.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/printer_ports.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/services/keyboard_services.h"
#include "print_fixture.h"
#include "support/printer_routing.h"

namespace {
using Bytes = std::vector<uint8_t>;

// One printed line of the stream: the header's count bytes and the column bytes.
struct Band {
    uint8_t count_low = 0, count_high = 0;
    Bytes columns;
};

// Splits a screen print into its bands; fails the test where the stream breaks the band pattern
// 1B 31 1B 2A 04 nL nH, n column bytes, 0A. `after` receives what follows the last band.
std::vector<Band> bands_of(const Bytes& stream, Bytes* after) {
    std::vector<Band> bands;
    size_t at = 0;
    while (at + 7 <= stream.size() && stream[at] == 0x1B) {
        const Bytes header(stream.begin() + static_cast<long>(at),
                           stream.begin() + static_cast<long>(at) + 5);
        EXPECT_EQ(header, (Bytes{0x1B, 0x31, 0x1B, 0x2A, 0x04})) << "band " << bands.size();
        Band band;
        band.count_low = stream[at + 5];
        band.count_high = stream[at + 6];
        const size_t n = band.count_low | band.count_high << 8;
        at += 7;
        if (at + n + 1 > stream.size()) {
            ADD_FAILURE() << "band " << bands.size() << " is cut short";
            return bands;
        }
        band.columns.assign(stream.begin() + static_cast<long>(at),
                            stream.begin() + static_cast<long>(at + n));
        at += n;
        EXPECT_EQ(stream[at], 0x0A) << "band " << bands.size() << " ends without a line feed";
        ++at;
        bands.push_back(band);
    }
    after->assign(stream.begin() + static_cast<long>(at), stream.end());
    return bands;
}

class ScreenPrintTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        route_printers(host, temp_path("lpt1.prn").string(), temp_path("lpt2.prn").string());
    }
    // The whole screen, as the PRINT menu prints it.
    uint8_t print_screen(uint8_t port = 0) {
        return screen_print(0, 0, static_cast<int16_t>(getmaxx()), static_cast<int16_t>(getmaxy()), port);
    }
    Bytes printed(uint8_t port = 0) const {
        return read_bytes(temp_path(port == 0 ? "lpt1.prn" : "lpt2.prn"));
    }
    static void paint_screen(int color) {
        setfillstyle(SOLID_FILL, color);
        bar(0, 0, getmaxx(), getmaxy());
    }
};

struct StreamCase {
    const char* name;
    bool cga;
    int color;  // the whole screen
    size_t bands;
    uint8_t count_low, count_high;
    uint8_t column;       // every column byte of every band but the last
    uint8_t last_column;  // every column byte of the last band
};

class ScreenPrintStream : public ScreenPrintTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ScreenPrintStream, BandsHeadersAndColumnBytes) {
    const StreamCase& c = GetParam();
    start_screen(c.cga);
    paint_screen(c.color);
    EXPECT_EQ(print_screen(), 1);
    Bytes after;
    const Bytes stream = printed();
    const std::vector<Band> bands = bands_of(stream, &after);
    ASSERT_EQ(bands.size(), c.bands);
    const size_t n = c.count_low | c.count_high << 8;
    for (size_t b = 0; b < bands.size(); ++b) {
        EXPECT_EQ(bands[b].count_low, c.count_low) << "band " << b;
        EXPECT_EQ(bands[b].count_high, c.count_high) << "band " << b;
        const uint8_t expected = b + 1 == bands.size() ? c.last_column : c.column;
        EXPECT_EQ(bands[b].columns, Bytes(n, expected)) << "band " << b;
    }
    EXPECT_EQ(after, Bytes{0x0C});
    const std::vector<TraceRecord> traced = trace.of("print");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].num("port"), 0);
    EXPECT_EQ(traced[0].num("bands"), static_cast<long long>(c.bands));
    EXPECT_EQ(traced[0].num("bytes"), static_cast<long long>(stream.size()));
    EXPECT_EQ(traced[0].num("cancelled"), 0);
    EXPECT_EQ(traced[0].str("dest"), temp_path("lpt1.prn").string());
}

// Colour 0 prints a dot. The 350-row screen's last band covers rows 344 to 351: its two rows below
// the screen print nothing, so its columns are 0xFC; the 200-row screen ends on a whole band.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPrintStream,
    ::testing::Values(StreamCase{"Vga640x350Colour0", false, 0, 44, 0x7F, 0x02, 0xFF, 0xFC},
                      StreamCase{"Vga640x350White", false, 15, 44, 0x7F, 0x02, 0x00, 0x00},
                      StreamCase{"Cga320x200Colour0", true, 0, 25, 0x3F, 0x01, 0xFF, 0xFF},
                      StreamCase{"Cga320x200White", true, 3, 25, 0x3F, 0x01, 0x00, 0x00}),
    CaseName());

// Each column byte holds the 8 pixels of one column of its band, the top one in bit 7; the column
// at `right` is not printed.
TEST_F(ScreenPrintTest, ColumnBytesPlacePixelsByColumnAndPin) {
    start_screen(false);
    paint_screen(15);
    putpixel(0, 0, 0);    // band 0, column 0, top pin
    putpixel(1, 7, 0);    // band 0, column 1, bottom pin
    putpixel(2, 3, 0);    // band 0, column 2, fourth pin
    putpixel(5, 349, 0);  // last band (rows 344..351), column 5, sixth pin
    putpixel(639, 0, 0);  // the column at `right`
    for (int y = 8; y < 16; ++y)
        putpixel(638, y, 0);  // band 1, the last column printed, every pin
    EXPECT_EQ(print_screen(), 1);
    Bytes after;
    std::vector<Band> bands = bands_of(printed(), &after);
    ASSERT_EQ(bands.size(), 44u);
    const auto expect_only = [&](size_t band, std::vector<std::pair<size_t, uint8_t>> set) {
        Bytes expected(639, 0x00);
        for (const auto& [column, byte] : set)
            expected[column] = byte;
        EXPECT_EQ(bands[band].columns, expected) << "band " << band;
    };
    expect_only(0, {{0, 0x80}, {1, 0x01}, {2, 0x10}});
    expect_only(1, {{638, 0xFF}});
    expect_only(43, {{5, 0x04}});
    for (size_t b = 2; b < 43; ++b)
        expect_only(b, {});
}

TEST_F(ScreenPrintTest, EqualLeftAndRightSendsEmptyBands) {
    start_screen(true);
    host.batches.resize(25);  // nothing is read from the screen: each band's poll finds the game idle
    EXPECT_EQ(screen_print(10, 0, 10, 199, 1), 1);
    Bytes band = {0x1B, 0x31, 0x1B, 0x2A, 0x04, 0x00, 0x00, 0x0A};
    Bytes expected;
    for (int b = 0; b < 25; ++b)
        expected.insert(expected.end(), band.begin(), band.end());
    expected.push_back(0x0C);
    EXPECT_EQ(printed(1), expected);
    EXPECT_TRUE(printed(0).empty());
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<int, HostEvent>> keys;  // the key the player presses during band k
    size_t bands;                                 // bands printed
    uint8_t result;
};

class ScreenPrintKeys : public ScreenPrintTest, public ::testing::WithParamInterface<KeyCase> {};

// The keyboard is looked at once after each band: Esc ends the print with a line feed and a form feed
// after the band in progress; other keys are read and ignored.
TEST_P(ScreenPrintKeys, EscBetweenBandsCancelsAndOtherKeysAreSwallowed) {
    const KeyCase& c = GetParam();
    start_screen(true);
    int last = 0;
    for (const auto& [band, key] : c.keys) {
        for (; last < band; ++last)
            host.batches.emplace_back();
        host.batches.push_back({key});
        ++last;
    }
    EXPECT_EQ(print_screen(), c.result);
    Bytes after;
    const std::vector<Band> bands = bands_of(printed(), &after);
    EXPECT_EQ(bands.size(), c.bands);
    for (const Band& band : bands)
        EXPECT_EQ(band.columns.size(), 319u);
    EXPECT_EQ(after, Bytes{0x0C});
    EXPECT_EQ(bios_key_waiting(), 0) << "a key pressed during the print is left over";
    const std::vector<TraceRecord> traced = trace.of("print");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].num("bands"), static_cast<long long>(c.bands));
    EXPECT_EQ(traced[0].num("cancelled"), c.result == 0 ? 1 : 0);
}

const HostEvent esc_key = TestHost::key(char_escape, scan_escape);
const HostEvent x_key = TestHost::key('x', 0x2D);
const HostEvent alt_bracket = TestHost::key(0, 0x1B);  // scan code 27, no character

INSTANTIATE_TEST_SUITE_P(Keys, ScreenPrintKeys,
                         ::testing::Values(KeyCase{"EscDuringFirstBand", {{0, esc_key}}, 1, 0},
                                           KeyCase{"EscDuringBand5", {{5, esc_key}}, 6, 0},
                                           KeyCase{"EscDuringLastBand", {{24, esc_key}}, 25, 0},
                                           KeyCase{"OtherKeyThenEsc", {{1, x_key}, {3, esc_key}}, 4, 0},
                                           KeyCase{"OtherKeyOnly", {{2, x_key}}, 25, 1},
                                           KeyCase{"ExtendedKeyWithScanCode27", {{2, alt_bracket}}, 25, 1}),
                         CaseName());

// The print reads every pixel through the graphics library, which charges the emulated clock as all
// drawing does: a 640 x 350 screen takes seconds, and the host hears of the time as it passes, so a
// window keeps showing. Fast drawing prints at once.
TEST_F(ScreenPrintTest, PrintCostsDrawingTimeUnlessDrawingIsFast) {
    start_screen(false);
    const int64_t start = clock_ms();
    print_screen();
    const int64_t took = clock_ms() - start;
    EXPECT_GT(took, 5000);
    EXPECT_LT(took, 10000);
    EXPECT_GT(host.time_reports, 1000);

    machine_options.speed = DrawSpeed::fast;
    const int64_t fast_start = clock_ms();
    print_screen();
    EXPECT_EQ(clock_ms(), fast_start);
}

}  // namespace
