// The default font: glyphs, sizes, justification and clipping.
#include <climits>
#include <set>
#include <string>

#include "graphics_fixture.h"
#include "platform/graphics/gfx_font.h"

namespace {

// Draws text in the default font and compares the screen with the font's own glyph rows, so no
// expected bitmaps are kept here. The fixture starts a 640 x 350 mode with colour 11. shows_glyph
// checks one character cell pixel by pixel, and lit_box measures how far the drawn pixels reach
// when clipping is tested. Because a cell's unlit pixels are checked too, text is drawn on a clear
// screen or over another colour.
class TextTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        start(VGA, VGAMED);
        setcolor(11);
    }
    // Starts inside out, so the first pixel found sets all four edges. If none is found it stays
    // that way, with left at INT_MAX.
    struct Box {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        bool operator==(const Box&) const = default;
    };
    // The smallest rectangle holding every pixel of `color`.
    static Box lit_box(unsigned color) {
        Box box;
        for (int y = 0; y <= getmaxy(); ++y) {
            for (int x = 0; x <= getmaxx(); ++x) {
                if (getpixel(x, y) != color) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    // Whether the glyph of `code`, scaled by `size`, is on the screen at (left, top) in `color`.
    static bool shows_glyph(unsigned char code, int left, int top, int size, unsigned color) {
        const uint8_t* rows = gfx_glyph(code);
        for (int y = 0; y < 8 * size; ++y) {
            for (int x = 0; x < 8 * size; ++x) {
                // Each font pixel covers size x size screen pixels, and the high bit is the
                // leftmost. At size 2, x = 5 falls in font column 2, which is bit 5.
                const bool lit = (rows[y / size] >> (7 - x / size)) & 1;
                // A pixel fails in either direction: lit but missing, or unlit but drawn.
                if ((getpixel(left + x, top + y) == color) != lit) return false;
            }
        }
        return true;
    }
};

TEST_F(TextTest, EveryPrintableCodeHasItsOwnVisibleGlyph) {
    std::set<std::string> seen;
    for (int code = 33; code <= 126; ++code) {
        const uint8_t* rows = gfx_glyph(static_cast<unsigned char>(code));
        // Built from a pointer pair, so the string keeps its eight bytes even when some rows are
        // zero.
        const std::string glyph(rows, rows + 8);
        EXPECT_NE(glyph, std::string(8, '\0')) << "code " << code << " is blank";
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " looks like another";
    }
    const uint8_t* space = gfx_glyph(' ');
    EXPECT_EQ(std::string(space, space + 8), std::string(8, '\0'));
    // Code 200 has no glyph of its own and has to give the same box as code 1.
    const uint8_t* box = gfx_glyph(200);
    EXPECT_EQ(std::string(box, box + 8), std::string(gfx_glyph(1), gfx_glyph(1) + 8));
    EXPECT_EQ(seen.count(std::string(box, box + 8)), 0u) << "the box is no printable glyph";
}

TEST_F(TextTest, SizesScaleHeightWidthAndEveryPixel) {
    for (int size : {1, 2, 4}) {
        SCOPED_TRACE(size);
        // Sizes are drawn at the same point, so pixels left from the smaller one would spoil the
        // check of unlit pixels.
        cleardevice();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
        EXPECT_EQ(textheight("H"), 8 * size);
        EXPECT_EQ(textwidth("W"), 8 * size);
        EXPECT_EQ(textwidth("MOVES"), 5 * 8 * size);
        EXPECT_EQ(textwidth(""), 0);
        outtextxy(20, 30, "A#g");
        EXPECT_TRUE(shows_glyph('A', 20, 30, size, 11));
        EXPECT_TRUE(shows_glyph('#', 20 + 8 * size, 30, size, 11));
        EXPECT_TRUE(shows_glyph('g', 20 + 16 * size, 30, size, 11));
    }
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
    EXPECT_EQ(graphresult(), grError);
    settextstyle(3, HORIZ_DIR, 1);
    EXPECT_EQ(graphresult(), grInvalidFontNum);
    settextstyle(DEFAULT_FONT, 1, 1);
    EXPECT_EQ(graphresult(), grError);
    // The last size accepted was 4, so the height is still 8 * 4.
    EXPECT_EQ(textheight("H"), 32) << "refused styles change nothing";
}

// Where the character cells of "HI" land for each justification.
TEST_F(TextTest, JustificationPlacesTheTextAroundThePoint) {
    struct Case {
        int horiz, vert;
        int cell_left, cell_top;  // for the point (300, 100), size 2, text "HI" (32 x 16)
    };
    // Centring moves the cells back by half the text: 300 - 16 = 284 and 100 - 8 = 92.
    // Right-justified text ends just before the point, at x = 299, while bottom-justified text
    // includes the point's row: 85 + 15 = 100.
    const Case cases[] = {
        {LEFT_TEXT, TOP_TEXT, 300, 100},     {CENTER_TEXT, TOP_TEXT, 284, 100},
        {RIGHT_TEXT, TOP_TEXT, 268, 100},    {LEFT_TEXT, BOTTOM_TEXT, 300, 85},
        {CENTER_TEXT, CENTER_TEXT, 284, 92}, {RIGHT_TEXT, BOTTOM_TEXT, 268, 85},
    };
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    for (const Case& c : cases) {
        cleardevice();
        settextjustify(c.horiz, c.vert);
        outtextxy(300, 100, "HI");
        EXPECT_TRUE(shows_glyph('H', c.cell_left, c.cell_top, 2, 11)) << c.horiz << "/" << c.vert;
        EXPECT_TRUE(shows_glyph('I', c.cell_left + 16, c.cell_top, 2, 11)) << c.horiz << "/" << c.vert;
    }
    settextjustify(3, TOP_TEXT);
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(TextTest, OnlyLitPixelsAreDrawnInTheCurrentColour) {
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 100, 20);
    // The low four bits of 0x1E give colour 14, the one checked below.
    setcolor(0x1E);
    outtextxy(10, 5, "O");
    EXPECT_TRUE(shows_glyph('O', 10, 5, 1, 14));
    EXPECT_EQ(getpixel(10, 5), 4u) << "the glyph's unlit pixels keep the background";
}

TEST_F(TextTest, CodesWithoutAGlyphShowTheBox) {
    // Codes 1, 127 and 200. The last is negative where char is signed, so it must be read as an
    // unsigned char before the glyph is looked up.
    outtextxy(0, 0, "\x01\x7F\xC8");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(shows_glyph(1, 8 * i, 0, 1, 11)) << i;
}

TEST_F(TextTest, TextClipsAtEveryEdge) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 4);
    // At size 4 the two letters are 64 pixels wide and 32 high, so the points cut through the
    // left, right, top and bottom edges and two corners.
    const int points[][2] = {{-20, 100}, {630, 100}, {300, -20}, {300, 340}, {-10, -10}, {635, 345}};
    for (const auto& p : points)
        outtextxy(p[0], p[1], "MW");
    Box box = lit_box(11);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 639);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 349);
    cleardevice();
    const std::string long_text(100000, 'M');
    outtextxy(INT_MIN, INT_MIN, long_text.c_str());
    // Adding a character's offset to INT_MAX overflows an int, so positions need wider arithmetic
    // or an early stop.
    outtextxy(INT_MAX, 0, long_text.c_str());
    outtextxy(INT_MIN, 10, "M");
    outtextxy(0, INT_MAX, "M");
    outtextxy(0, 0, nullptr);
    EXPECT_EQ(count(11), 0);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    // The text is 3200000 pixels wide and starts at 320 - 1600000 = -1599680, exactly 49990 cells
    // left of the screen, so a cell begins at column 0.
    outtextxy(320, 0, long_text.c_str());
    EXPECT_EQ(lit_box(11).left, 0) << "a long centred text covers the whole width";
    EXPECT_EQ(textwidth(long_text.c_str()), 100000 * 32);
    EXPECT_EQ(textwidth(nullptr), 0);
}

}  // namespace
