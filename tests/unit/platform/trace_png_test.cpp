/*
 * Writes traces and screen shots to disk and reads them back to compare with what went in. A trace
 * is text with one JSON object per line: a test calls trace_open first, and then an event built in
 * a statement of its own must be in the file once that statement ends. A shot is a frame of
 * palette indices saved as a PNG, whose pixels must come back as the palette's colours. A failed
 * open or write must return false, and a failed shot must leave a message too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/shot.h"
#include "platform/devices/clock.h"
#include "platform/formats/png_file.h"
#include "platform/platform.h"
#include "platform/recording/trace.h"
#include "support/fixture.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

class TraceTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        path_ = temp_path("trace.jsonl");
    }
    std::vector<std::string> lines() {
        std::ifstream in(path_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    fs::path path_;
};

TEST_F(TraceTest, EventsAreJsonLinesWithEvAndTimeFirst) {
    ASSERT_TRUE(trace_open(path_.string()));
    // Moves the clock on by 1234, which both events below must carry as "t", since no delay
    // separates them.
    delay(1234);
    TraceEvent("board").field("cols", 4L).field("home", std::vector<int>{0, 1, -2});
    TraceEvent("menu").field("items", std::vector<std::string>{"A", "B\"C"}).field("selection", 1L);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"({"ev":"board","t":1234,"cols":4,"home":[0,1,-2]})",
                           R"({"ev":"menu","t":1234,"items":["A","B\"C"],"selection":1})",
                       }))
        << "each line is written and flushed at once";
}

TEST_F(TraceTest, StringsAreEscaped) {
    ASSERT_TRUE(trace_open(path_.string()));
    struct Case {
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"two\nlines", R"("two\nlines")"},
        {"tab\there", R"("tab\there")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\x7f\xe9\xff", R"("\u007f\u00e9\u00ff")"},
        {"", R"("")"},
    };
    for (const Case& c : cases)
        TraceEvent("status").field("text", c.text);
    // The cast gives the null the type of a C string; it must come out as an empty string.
    TraceEvent("status").field("text", static_cast<const char*>(nullptr));
    const std::vector<std::string> written = lines();
    ASSERT_EQ(written.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(written[i], std::string(R"({"ev":"status","t":0,"text":)") + cases[i].json + "}") << i;
    }
    EXPECT_EQ(written.back(), R"({"ev":"status","t":0,"text":""})");
}

TEST_F(TraceTest, OffCostsNothingAndWritesNothing) {
    EXPECT_FALSE(trace_enabled());
    TraceEvent("status").field("text", "nobody hears this");
    // An empty path is accepted yet leaves the trace off; the path in missing directories below is
    // refused and leaves it off too.
    ASSERT_TRUE(trace_open(""));
    EXPECT_FALSE(trace_enabled());
    EXPECT_FALSE(trace_open((path_ / "no" / "such" / "dir").string()));
    EXPECT_FALSE(trace_enabled());
}

TEST(ShotTest, FrameIsWrittenInItsPaletteColours) {
    TempDir dir("shot");
    const fs::path path = dir / "shot.png";
    VideoFrame frame;
    frame.width = 5;
    frame.height = 3;
    std::vector<uint8_t> pixels(15);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i % 16);
    frame.pixels = pixels.data();
    // Entry 3 is (48, 252, 3): the three channels run differently, so a swapped pair would show in
    // the comparison.
    for (int i = 0; i < 16; ++i) {
        frame.palette[i] =
            Rgb{static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i)};
    }
    std::string error;
    ASSERT_TRUE(write_shot(path.string(), frame, &error)) << error;
    Picture picture;
    ASSERT_TRUE(read_png(path.string(), &picture));
    ASSERT_EQ(picture.width, 5);
    ASSERT_EQ(picture.height, 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Rgb& want = frame.palette[pixels[i]];
        EXPECT_EQ(picture.pixels[i], rgb(want.r, want.g, want.b)) << i;
    }
}

TEST(ShotTest, NothingToWriteOrNowhereToWriteIsAnError) {
    std::string error;
    EXPECT_FALSE(write_shot("unused.png", VideoFrame{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists("unused.png"));
    // One valid pixel, so that the missing directory is what makes this second write fail.
    uint8_t pixel = 0;
    VideoFrame frame;
    frame.width = 1;
    frame.height = 1;
    frame.pixels = &pixel;
    error.clear();
    EXPECT_FALSE(write_shot("/nonexistent-dir/x.png", frame, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
