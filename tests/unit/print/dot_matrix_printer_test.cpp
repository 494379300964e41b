#include "platform/devices/dot_matrix_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/printer_ports.h"
#include "platform/graphics/gfx_font.h"
#include "print_fixture.h"

namespace {
using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

// On the 360-dot-an-inch page: the line starts 1/4 inch from the left edge, the head's top pin
// starts 1/2 inch below the top of the sheet, and a dot, 1/72 inch, is this shape.
constexpr int left_margin = 90;
constexpr long top_of_form = 108;  // 1/216 inch
const char* const dot_shape[] = {".###.", "#####", "#####", "#####", ".###."};
constexpr long dot_ink = 21;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// ESC * 4 (80 dots an inch) with the given columns.
Bytes mode4(const Bytes& columns) {
    return Bytes{0x1B, '*', 4, static_cast<uint8_t>(columns.size()),
                 static_cast<uint8_t>(columns.size() >> 8)} +
           columns;
}

long ink(const PrinterPage& page) {
    long dots = 0;
    for (const std::vector<uint8_t>& row : page.rows)
        dots += std::count(row.begin(), row.end(), uint8_t{1});
    return dots;
}

// Where the glyph of `code` has its dots, as rows of '#' and '.'.
std::vector<std::string> glyph_rows(unsigned char code) {
    std::vector<std::string> rows;
    const uint8_t* glyph = gfx_glyph(code);
    for (int r = 0; r < glyph_side; ++r) {
        std::string row;
        for (int c = 0; c < glyph_side; ++c)
            row += (glyph[r] & (0x80 >> c)) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

class PrinterPageTest : public PrintTest {};

// The stream of two bands at 7/72 inch through the printer port: the page file matches a page drawn
// from where each dot belongs, pixel for pixel. Columns are 1/80 inch apart, pins 1/72 inch; the
// bottom pin of a band and the top pin of the next land on the same row.
TEST_F(PrinterPageTest, KnownStreamGivesThePageDotForDot) {
    const Bytes stream = Bytes{0x1B, '1'} + mode4({0x80, 0x01, 0xC0}) + Bytes{0x0A} + Bytes{0x1B, '1'} +
                         mode4({0x01, 0x80}) + Bytes{0x0A, 0x0C};
    for (uint8_t byte : stream)
        EXPECT_EQ(bios_print_char(0, byte), 0x90);

    const int width = 3060;  // 8.5 x 11 inches
    const int height = 3960;
    std::vector<uint8_t> expected(static_cast<size_t>(width) * height, 0);
    const auto dot_at = [&](int column, long y216) {
        const int x = left_margin + column * 360 / 80;
        const long y = y216 * 360 / 216;
        for (int dy = 0; dy < 5; ++dy) {
            for (int dx = 0; dx < 5; ++dx) {
                if (dot_shape[dy][dx] == '#') expected[static_cast<size_t>(y + dy) * width + x + dx] = 1;
            }
        }
    };
    const long band_1 = top_of_form + 21;
    dot_at(0, top_of_form);
    dot_at(1, top_of_form + 7 * 3);
    dot_at(2, top_of_form);
    dot_at(2, top_of_form + 3);
    dot_at(0, band_1 + 7 * 3);
    dot_at(1, band_1);

    PrinterPage page;
    int dpi = 0;
    ASSERT_TRUE(read_page(temp_path("tessaro-page-001.png"), &page, &dpi));
    EXPECT_EQ(dpi, 360);
    ASSERT_EQ(page.width, width);
    ASSERT_EQ(page.height, height);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differing += page.black(x, y) != (expected[static_cast<size_t>(y) * width + x] != 0);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(printer_outcome(0).pages, 1);
}

struct SpacingCase {
    const char* name;
    Bytes command;  // sent between the first dot and the line feed
    long spacing;   // in 1/216 inch
};

class PrinterLineSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(PrinterLineSpacing, LineFeedMovesByTheSpacingSet) {
    const SpacingCase& c = GetParam();
    const std::vector<PrinterPage> pages =
        print_stream(mode4({0x80}) + c.command + Bytes{0x0A} + mode4({0x80}) + Bytes{0x0C});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(dots(pages[0], 0, top_of_form, 1, 9, 1), std::vector<std::string>{"#"});
    EXPECT_EQ(dots(pages[0], 0, top_of_form + c.spacing, 1, 9, 1), std::vector<std::string>{"#"});
    EXPECT_EQ(ink(pages[0]), 2 * dot_ink);
}

INSTANTIATE_TEST_SUITE_P(Commands, PrinterLineSpacing,
                         ::testing::Values(SpacingCase{"PowerOnSixthInch", {}, 36},
                                           SpacingCase{"Esc0EighthInch", {0x1B, '0'}, 27},
                                           SpacingCase{"Esc1SevenSeventySeconds", {0x1B, '1'}, 21},
                                           SpacingCase{"Esc2SixthInch", {0x1B, '1', 0x1B, '2'}, 36},
                                           SpacingCase{"Esc3Count216ths", {0x1B, '3', 50}, 50},
                                           SpacingCase{"EscACount72nds", {0x1B, 'A', 12}, 36},
                                           SpacingCase{"EscAtBackToPowerOn", {0x1B, '0', 0x1B, '@'}, 36}),
                         CaseName());

struct DensityCase {
    const char* name;
    Bytes command;  // the bit-image command up to its data: three columns follow
    int dpi;
};

class PrinterDensity : public ::testing::TestWithParam<DensityCase> {};

// Three one-dot columns: from the left edge of the first dot to the right edge of the third is two
// column widths and one dot.
TEST_P(PrinterDensity, ColumnsAreSpacedByTheModesDensity) {
    const DensityCase& c = GetParam();
    const std::vector<PrinterPage> pages = print_stream(c.command + Bytes{0x80, 0x80, 0x80, 0x0C});
    ASSERT_EQ(pages.size(), 1u);
    const PrinterPage& page = pages[0];
    const int row = static_cast<int>(top_of_form * 360 / 216 + 2);
    int first = -1, last = -1;
    for (int x = 0; x < page.width; ++x) {
        if (!page.black(x, row)) continue;
        if (first < 0) first = x;
        last = x;
    }
    EXPECT_EQ(first, left_margin);
    EXPECT_EQ(last - first + 1, 2 * 360 / c.dpi + 5);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrinterDensity,
    ::testing::Values(
        DensityCase{"Star0", {0x1B, '*', 0, 3, 0}, 60}, DensityCase{"Star1", {0x1B, '*', 1, 3, 0}, 120},
        DensityCase{"Star2", {0x1B, '*', 2, 3, 0}, 120}, DensityCase{"Star3", {0x1B, '*', 3, 3, 0}, 240},
        DensityCase{"Star4", {0x1B, '*', 4, 3, 0}, 80}, DensityCase{"Star5", {0x1B, '*', 5, 3, 0}, 72},
        DensityCase{"Star6", {0x1B, '*', 6, 3, 0}, 90}, DensityCase{"Star7", {0x1B, '*', 7, 3, 0}, 144},
        DensityCase{"EscK", {0x1B, 'K', 3, 0}, 60}, DensityCase{"EscL", {0x1B, 'L', 3, 0}, 120},
        DensityCase{"EscY", {0x1B, 'Y', 3, 0}, 120}, DensityCase{"EscZ", {0x1B, 'Z', 3, 0}, 240},
        DensityCase{"EscKReassigned", {0x1B, '?', 'K', 4, 0x1B, 'K', 3, 0}, 80}),
    CaseName());

struct TextCase {
    const char* name;
    std::string stream;  // ends with the letter I; nothing else prints
    int cell;            // where the I lands: character cell across
    long line;           // and its top, 1/216 inch below the top of form
};

class PrinterText : public ::testing::TestWithParam<TextCase> {};

// Printable characters come out in the 8 x 8 font, ten to the inch; the control codes move the head.
TEST_P(PrinterText, CharactersLandWhereTheControlCodesPutThem) {
    const TextCase& c = GetParam();
    const std::vector<PrinterPage> pages = print_stream(text(c.stream) + Bytes{0x0C});
    ASSERT_EQ(pages.size(), 1u);
    const long top = top_of_form + c.line;
    EXPECT_EQ(dots(pages[0], c.cell * 72L, top, 8, 9, 8), glyph_rows('I'));
    // Nothing outside the character's cell: 1/10 inch and a dot across, eight pins down.
    const int left = left_margin + c.cell * 36;
    const int first_row = static_cast<int>(top * 360 / 216);
    long stray = 0;
    for (int y = 0; y < pages[0].height; ++y) {
        for (int x = 0; x < pages[0].width; ++x) {
            const bool in_cell = x >= left && x < left + 41 && y >= first_row && y < first_row + 40;
            stray += !in_cell && pages[0].black(x, y);
        }
    }
    EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PrinterText,
    ::testing::Values(TextCase{"AtTheMargin", "I", 0, 0}, TextCase{"AfterTwoSpaces", "  I", 2, 0},
                      TextCase{"TabToEighthCell", "  \tI", 8, 0}, TextCase{"Backspace", "  \bI", 1, 0},
                      TextCase{"CarriageReturn", "   \rI", 0, 0},
                      TextCase{"LineFeedReturnsTheHead", "   \nI", 0, 36},
                      TextCase{"EscJFeedsKeepingTheColumn", "  \x1bJ\x64I", 2, 100},
                      TextCase{"EscDollarAbsolute", "\x1b$\x06\x00I"s, 1, 0},
                      TextCase{"WrapsAfterEightyCharacters", std::string(80, ' ') + "I", 0, 36},
                      TextCase{"HighCodesPrintAsLowOnes", "\xc9", 0, 0}),
    CaseName());

struct SkipCase {
    const char* name;
    Bytes command;
};

class PrinterSkips : public ::testing::TestWithParam<SkipCase> {};

// Commands this printer does not act on still take their parameters and data, whatever bytes those
// are, so the stream stays in step: the dot after them lands at the start of the line.
TEST_P(PrinterSkips, CommandsTakeTheirParametersAndData) {
    const std::vector<PrinterPage> pages = print_stream(GetParam().command + mode4({0x80}) + Bytes{0x0C});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(dots(pages[0], 0, top_of_form, 1, 9, 1), std::vector<std::string>{"#"});
    EXPECT_EQ(ink(pages[0]), dot_ink);
}

Bytes user_characters() {
    Bytes out = {0x1B, '&', 0, 'A', 'B'};
    for (int i = 0; i < 24; ++i)
        out.push_back(i % 2 == 0 ? 0x0C : 'I');
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrinterSkips,
    ::testing::Values(SkipCase{"Emphasized", {0x1B, 'E'}}, SkipCase{"MasterSelect", {0x1B, '!', 'I'}},
                      SkipCase{"DoubleWidth", {0x1B, 'W', 'I'}},
                      SkipCase{"PageLengthInInches", {0x1B, 'C', 0, 0x0C}},
                      SkipCase{"PageLengthInLines", {0x1B, 'C', 0x0C}},
                      SkipCase{"TabStops", {0x1B, 'D', 8, 16, 0x0C, 0}},
                      SkipCase{"NinePinImage", {0x1B, '^', 0, 2, 0, 0x0C, 0x0A, 0x1B, 0x0C}},
                      SkipCase{"TwentyFourPinImage", {0x1B, '*', 39, 1, 0, 0x0C, 'I', 0x0A}},
                      SkipCase{"ExtendedCommand", {0x1B, '(', 'U', 1, 0, 0x0C}},
                      SkipCase{"UserCharacters", user_characters()}, SkipCase{"UnknownCommand", {0x1B, '~'}},
                      SkipCase{"EmptyImage", {0x1B, '*', 4, 0, 0}}, SkipCase{"Delete", {0x7F, 0x07}}),
    CaseName());

Bytes feed(long units) {
    Bytes out;
    for (; units > 0; units -= 255)
        out = out + Bytes{0x1B, 'J', static_cast<uint8_t>(std::min(units, 255L))};
    return out;
}

// The paper is continuous: pins that reach past the foot of the sheet print at the top of the next,
// and line feeds past the foot bring the next sheet without a form feed.
TEST(PrinterPaper, PrintingPastTheFootGoesOnTheNextSheet) {
    const long foot = 11 * 216;
    const std::vector<PrinterPage> pages =
        print_stream(feed(foot - 6 - top_of_form) + mode4({0xFF}) + Bytes{0x0C, 0x0C});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(dots(pages[0], 0, foot - 6, 1, 9, 2), (std::vector<std::string>{"#", "#"}));
    EXPECT_EQ(ink(pages[0]), 2 * dot_ink);
    EXPECT_EQ(dots(pages[1], 0, 0, 1, 9, 6), (std::vector<std::string>{"#", "#", "#", "#", "#", "#"}));
    EXPECT_EQ(ink(pages[1]), 6 * dot_ink);

    const std::vector<PrinterPage> fed = print_stream(Bytes(70, 0x0A) + text("I") + Bytes{0x0C});
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(ink(fed[0]), 0);
    EXPECT_EQ(dots(fed[1], 0, top_of_form + 70 * 36 - foot, 8, 9, 8), glyph_rows('I'));
}

// A form feed brings out a sheet even when nothing was printed on it.
TEST_F(PrinterPageTest, FormFeedAloneGivesABlankSheet) {
    bios_print_char(0, 0x0C);
    PrinterPage page;
    ASSERT_TRUE(read_page(temp_path("tessaro-page-001.png"), &page));
    EXPECT_EQ(page.width, 3060);
    EXPECT_EQ(page.height, 3960);
    EXPECT_EQ(ink(page), 0);
}

// Columns past the end of the 8-inch line print nothing.
TEST(PrinterPaper, ImageColumnsPastTheLineAreDropped) {
    const std::vector<PrinterPage> pages = print_stream(mode4(Bytes(700, 0x80)) + Bytes{0x0C});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(dots(pages[0], 639 * 9, top_of_form, 1, 9, 1), std::vector<std::string>{"#"});
    const int row = static_cast<int>(top_of_form * 360 / 216 + 2);
    int last = 0;
    for (int x = 0; x < pages[0].width; ++x) {
        if (pages[0].black(x, row)) last = x;
    }
    EXPECT_EQ(last, left_margin + 639 * 9 / 2 + 4);
}

}  // namespace
