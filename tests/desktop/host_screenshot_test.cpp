/*
 * Checks how screenshots are named and written, against real files in a temporary directory that
 * each test gets anew from the fixture. Names are tested by filling the directory and asking for
 * the next path. Writing is tested by reading the PNG back and comparing size and pixels, and
 * refusals by the reason given and by what is left on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/sdl/screenshot.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class ScreenshotFileTest : public ::testing::Test {
  protected:
    void touch(const char* name) { std::ofstream(dir_ / name) << "x"; }
    std::string named(const char* name) const { return (dir_ / name).string(); }
    TempDir dir_{"shots"};
};

TEST_F(ScreenshotFileTest, NumbersTakeTheFirstFreeSlot) {
    struct Case {
        std::vector<const char*> existing;
        const char* next;
    };
    // The lowest free number wins, not the one after the highest: with 001 and 003 taken the
    // answer is 002.
    const Case cases[] = {
        {{}, "tessaro-001.png"},
        {{"tessaro-001.png"}, "tessaro-002.png"},
        {{"tessaro-001.png", "tessaro-002.png"}, "tessaro-003.png"},
        {{"tessaro-001.png", "tessaro-003.png"}, "tessaro-002.png"},
        {{"tessaro-002.png", "other.png"}, "tessaro-001.png"},
    };
    for (const Case& c : cases) {
        // All cases share the test's one directory, so files of the case before must go first.
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            fs::remove(entry.path());
        for (const char* name : c.existing)
            touch(name);
        EXPECT_EQ(next_screenshot_path(dir_.path().string()), named(c.next));
    }
}

TEST_F(ScreenshotFileTest, WritesThePixelsAndNeverReplacesAFile) {
    const int w = 5, h = 3;
    std::vector<uint32_t> pixels(w * h);
    // Pixel 0 is 0x030201 and pixel 1 is 0x0D1D2D: unequal channels and neighbours make swapped
    // colours or misplaced pixels show.
    for (int i = 0; i < w * h; ++i)
        pixels[i] = static_cast<uint32_t>(i * 0x0A1B2C + 0x030201) & 0xFFFFFF;
    const std::string path = named("shot.png");
    ASSERT_TRUE(write_screenshot(path, w, h, pixels));
    Picture back;
    ASSERT_TRUE(read_png(path, &back));
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, pixels);

    // White differs from the first picture, so an overwrite would show when the file is read
    // again.
    std::vector<uint32_t> other(w * h, 0xFFFFFF);
    std::string why;
    EXPECT_FALSE(write_screenshot(path, w, h, other, &why));
    EXPECT_FALSE(why.empty()) << "a refusal says why";
    ASSERT_TRUE(read_png(path, &back));
    EXPECT_EQ(back.pixels, pixels);
}

TEST_F(ScreenshotFileTest, RefusesSizesThatDoNotMatchThePixels) {
    const std::vector<uint32_t> four(4, 0);
    struct Case {
        const char* name;
        int w, h;
        const char* why;  // part of the reason given
    };
    // Four pixels are given each time. 3 x 2 needs six; -2 x -2 multiplies to four, so comparing
    // the product alone would let it pass. The last size fits, but its directory does not exist,
    // and the reason must name the path.
    const Case cases[] = {
        {"a.png", 3, 2, "shows nothing"},
        {"b.png", 0, 4, "shows nothing"},
        {"c.png", -2, -2, "shows nothing"},
        {"missing/d.png", 2, 2, "missing/d.png"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(write_screenshot(named(c.name), c.w, c.h, four, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_FALSE(fs::exists(named(c.name))) << c.name;
    }
}

}  // namespace
