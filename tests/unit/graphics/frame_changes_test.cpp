// The visible page's changed rectangles, which the desktop host redraws alone: they must hold every
// pixel a drawing call changed, and stay near what it drew.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "graphics_fixture.h"
#include "platform/graphics/frame_changes.h"
#include "platform/host.h"

namespace {

// Compares copies of the visible page from before and after a drawing call with the rectangles
// that take_frame_changes hands out for it. SetUp paints the page in colour 1 and then takes the
// record once, so a test starts with nothing pending. Taking also empties the record, which is why
// the tests take exactly once per step. The last test needs no graphics mode: it feeds
// frame_changes_add by hand.
class FrameChangesTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        start(VGA, VGAMED);
        setfillstyle(SOLID_FILL, 1);
        bar(0, 0, getmaxx(), getmaxy());
        setcolor(14);
        take_frame_changes();
    }

    // Returns a copy, so the picture from before a call can still be compared once the call has
    // drawn over the page.
    std::vector<uint8_t> visible() const {
        const VideoFrame f = video_visible_frame();
        return std::vector<uint8_t>(f.pixels, f.pixels + static_cast<size_t>(f.width) * f.height);
    }

    // Right and bottom edges are exclusive: a rectangle with x 5 and w 1 holds column 5 only. An
    // empty record holds no pixel.
    static bool inside(const FrameChanges& c, int x, int y) {
        for (int i = 0; i < c.count; ++i) {
            const ScreenRect& r = c.rects[i];
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
        }
        return false;
    }
};

TEST_F(FrameChangesTest, EveryChangedPixelIsInARectangleNearWhatWasDrawn) {
    const unsigned size = imagesize(0, 0, 39, 19);
    auto image = std::make_unique<uint8_t[]>(size);
    // The captured area is all colour 1, so the XOR put later flips the lowest bit of each pixel
    // it covers and changes all 40 x 20 of them.
    getimage(100, 100, 139, 119, image.get());
    struct Case {
        const char* what;
        std::function<void()> draw;
        long most_area;  // what a tight record may take: the call's own box, a little more
    };
    // The cases run in this order on one screen, each drawing over what the earlier ones left. The
    // clear comes last because it wipes the page.
    const Case cases[] = {
        {"pixel", [] { putpixel(5, 7, 3); }, 1},
        {"scattered pixels",
         [] {
             for (int i = 0; i < 40; ++i)
                 putpixel(i * 15, (i * 37) % 340, 2);
         },
         640L * 350 / 2},  // more areas than rectangles: joined, still far from all
        {"bar",
         [] {
             setfillstyle(SOLID_FILL, 4);
             bar(200, 50, 260, 80);
         },
         61 * 31},
        {"bar off the edge",
         [] {
             setfillstyle(SOLID_FILL, 5);
             bar(620, 340, 700, 400);
         },
         20 * 10},
        {"pattern bar",
         [] {
             const uint8_t pattern[8] = {0x55, 0x0F, 0, 0xFF, 0x11, 0x22, 0x44, 0x88};
             setfillpattern(pattern, 6);
             bar(10, 200, 90, 260);
         },
         81 * 61},
        {"line", [] { line(0, 0, 300, 20); }, 301 * 21},
        {"thick line",
         [] {
             setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
             line(50, 300, 50, 340);
         },
         3 * 43},
        {"rectangle", [] { rectangle(300, 100, 500, 300); }, 4 * 202 + 4 * 256},
        {"text", [] { outtextxy(320, 170, "TESSARO"); }, 7 * 8 * 8},
        {"centred text",
         [] {
             settextjustify(CENTER_TEXT, CENTER_TEXT);
             outtextxy(320, 175, "AB");
         },
         16 * 8},
        {"flood fill",
         [] {
             setcolor(0);
             rectangle(400, 20, 440, 60);
             setfillstyle(SOLID_FILL, 9);
             floodfill(420, 40, 0);
         },
         2 * 41 * 41},  // the outline's sides, and the fill inside them
        {"xor image", [&] { putimage(600, 330, image.get(), XOR_PUT); }, 40 * 20},
        {"clear", [] { cleardevice(); }, 640L * 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = visible();
        c.draw();
        const FrameChanges changes = take_frame_changes();
        const std::vector<uint8_t> after = visible();
        // Even cleardevice has to be recorded as rectangles here, not as a change of the whole
        // frame.
        ASSERT_FALSE(changes.all);
        long changed = 0, area = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Only pixels whose value differs need a rectangle; one redrawn in its old colour
                // does not.
                if (before[y * 640 + x] == after[y * 640 + x]) continue;
                ++changed;
                ASSERT_TRUE(inside(changes, x, y)) << "pixel " << x << "," << y << " changed unrecorded";
            }
        }
        // Overlapping rectangles count twice, so a record that covers the same pixels repeatedly
        // can also exceed the limit.
        for (int i = 0; i < changes.count; ++i)
            area += static_cast<long>(changes.rects[i].w) * changes.rects[i].h;
        // A case that changed no pixel would pass the coverage loop without testing anything.
        EXPECT_GT(changed, 0);
        EXPECT_LE(area, c.most_area);
        // Undoes the thick line, the centred text and the flood fill's colour 0 for the next case.
        // The fill style is left alone, since the cases that fill set their own.
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setcolor(14);
    }
}

TEST_F(FrameChangesTest, HiddenPageRecordsNothingAndWhatTheFrameShowsRecordsAll) {
    // Page 0 stays visible while page 1 is drawn on. The bar therefore goes unrecorded, and
    // showing page 1 below has to report the whole frame.
    setactivepage(1);
    setfillstyle(SOLID_FILL, 3);
    bar(0, 0, 100, 100);
    FrameChanges changes = take_frame_changes();
    EXPECT_FALSE(changes.all);
    EXPECT_EQ(changes.count, 0);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"visible page", [] { setvisualpage(1); }},
        {"palette", [] { setpalette(1, 0x3F); }},
        {"background", [] { setbkcolor(2); }},
        {"mode", [] { setgraphmode(VGAHI); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(take_frame_changes().all);
        EXPECT_FALSE(take_frame_changes().all) << "taking starts the record again";
    }
}

TEST(FrameChangesRecordTest, StaysWithinItsRectanglesAndHoldsEveryArea) {
    FrameChanges changes;
    // Set explicitly, so the test does not depend on what a new record starts with.
    changes.all = false;
    // More separate areas than the record has rectangles: each must still be held.
    std::vector<ScreenRect> added;
    for (int i = 0; i < 3 * FrameChanges::most_rects; ++i) {
        // For i = 7 this is x 79, y 71, 5 wide and 3 high. No area reaches past column 605 or row
        // 302, so none is clipped and each must be held in full.
        const ScreenRect r{(i * 97) % 600, (i * 53) % 300, 3 + i % 5, 2 + i % 3};
        added.push_back(r);
        // The function takes inclusive corners while ScreenRect holds a size, hence the - 1: x 79
        // with width 5 ends at column 83.
        frame_changes_add(changes, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 640, 350);
        ASSERT_LE(changes.count, FrameChanges::most_rects);
    }
    for (const ScreenRect& r : added) {
        bool held = false;
        // One rectangle must hold the whole area; being covered by two together does not count.
        for (int i = 0; i < changes.count && !held; ++i) {
            const ScreenRect& c = changes.rects[i];
            held = r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w && r.y + r.h <= c.y + c.h;
        }
        EXPECT_TRUE(held) << r.x << "," << r.y;
    }
    // Off the screen adds nothing; across its edge is clipped.
    FrameChanges edge;
    edge.all = false;
    // Rows 0 to 10 are on the screen, but the right edge at column -1 ends just short of it.
    frame_changes_add(edge, -20, -20, -1, 10, 640, 350);
    EXPECT_EQ(edge.count, 0);
    // Columns 630 to 700 are cut at 639 and rows 340 to 400 at 349, which leaves 10 x 10.
    frame_changes_add(edge, 630, 340, 700, 400, 640, 350);
    ASSERT_EQ(edge.count, 1);
    EXPECT_EQ(edge.rects[0], (ScreenRect{630, 340, 10, 10}));
}

}  // namespace
