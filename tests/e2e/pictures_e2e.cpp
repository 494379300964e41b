// The bundled pictures, drawn by the game itself under each colour scheme: every one must come out
// as a complete, filled picture in which no two tiles look alike; a bundled file copied under another
// name must be refused after drawing, and a picture gone by the time it is drawn must be reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/picture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> bundled_names() {
    std::vector<std::string> names;
    if (!fs::is_directory(bundled_pictures())) return names;
    for (const auto& entry : fs::directory_iterator(bundled_pictures()))
        if (entry.path().extension() == ".GRF") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Answers every question with Enter (the only picture of the directory, then START) and takes a shot
// once the start prompt is up; the run then ends when the script closes.
RunResult draw_alone(const std::string& file_name, const std::string& contents, const std::string& letter) {
    RunOptions options;
    options.args = {"--seed", "1", letter};
    options.files[file_name] = contents;
    bool shot = false;
    int answers = 0;
    const PollAnswer answer = [&](const std::vector<TraceRecord>& trace) -> std::optional<std::string> {
        if (shot || ++answers > 40) return std::nullopt;
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            if (it->ev != "status") continue;
            if (it->str("text").rfind("PRESS ANY KEY TO START", 0) == 0) {
                shot = true;
                return "shot picture.png";
            }
            break;
        }
        return "key Enter";
    };
    return run_tessaro_interactive(options, answer);
}

// The eight-row fill patterns that lie between empty and solid.
constexpr std::array<std::array<int, 8>, 4> mid_patterns = {{
    {0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11},
    {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
}};

// What a shot's drawing area holds: how much of it each colour covers, and which of the middle fill
// patterns fill whole 8 x 8 cells (a pattern's 1 bits in any colour but the outlines', 0 bits in theirs).
struct AreaCensus {
    std::map<uint32_t, long> pixels;
    long total = 0;
    std::set<int> patterns_seen;
    long pattern_cells = 0;

    double share(uint32_t colour) const {
        const auto it = pixels.find(colour);
        return it == pixels.end() ? 0.0 : static_cast<double>(it->second) / static_cast<double>(total);
    }
    // Colours that each cover at least the given share: a fill shows as more than a few pixels.
    size_t colours_covering(double least) const {
        size_t n = 0;
        for (const auto& [colour, count] : pixels)
            if (static_cast<double>(count) >= least * static_cast<double>(total)) ++n;
        return n;
    }
    double largest_share() const {
        long most = 0;
        for (const auto& [colour, n] : pixels)
            most = std::max(most, n);
        return static_cast<double>(most) / static_cast<double>(total);
    }
};

// The picture covers rows 0 to 337 of picture space; the frame around it is left out.
AreaCensus take_census(const Picture& shot, int y_scale) {
    AreaCensus census;
    const int right = shot.width - 2, bottom = 337 / y_scale - 1;
    for (int y = 1; y <= bottom; ++y) {
        for (int x = 1; x <= right; ++x) {
            ++census.pixels[shot.at(x, y)];
            ++census.total;
        }
    }
    const uint32_t ink = shot.at(0, 0);
    for (int cy = 8; cy + 8 <= bottom; cy += 8) {
        for (int cx = 8; cx + 8 <= right; cx += 8) {
            for (size_t p = 0; p < mid_patterns.size(); ++p) {
                bool same = true;
                for (int dy = 0; dy < 8 && same; ++dy)
                    for (int dx = 0; dx < 8 && same; ++dx) {
                        const bool paper = !(shot.at(cx + dx, cy + dy) == ink);
                        same = paper == (((mid_patterns[p][dy] >> (7 - dx)) & 1) != 0);
                    }
                if (same) census.patterns_seen.insert(static_cast<int>(p)), ++census.pattern_cells;
            }
        }
    }
    return census;
}

// Tiles of a 9 x 9 board on a 640 x 350 screen, compared the way the game looks for identical tiles:
// all but their top row and left column, where the grid lines lie.
bool tiles_look_alike(const Picture& shot, int a, int b) {
    constexpr int w = 71, h = 36;
    const int ax = a % 9 * w, ay = a / 9 * h, bx = b % 9 * w, by = b / 9 * h;
    for (int dy = 1; dy < h; ++dy)
        for (int dx = 1; dx < w; ++dx)
            if (!(shot.at(ax + dx, ay + dy) == shot.at(bx + dx, by + dy))) return false;
    return true;
}

struct ModeCase {
    const char* letter;
    long color_scheme, x_scale, y_scale;
    size_t min_colours;  // colours that a filled picture shows over 1% of its area or more
    double max_share;    // the most any one colour may cover
};

// Where fills are dithered, the pattern's 0 bits share the outlines' colour, so that colour rightly
// covers more; everywhere a picture left unfilled or filled with one colour would exceed the limit.
const ModeCase mode_table[] = {
    {"D", 0, 1, 1, 8, 0.60},  // sixteen colours, 640 x 350
    {"F", 1, 1, 1, 2, 0.85},  // monochrome patterns, 640 x 350
    {"C", 2, 2, 2, 3, 0.80},  // four colours in dithered shades, 320 x 200
    {"G", 1, 1, 2, 2, 0.85},  // two colours, 640 x 200
};

class BundledPicture : public testing::TestWithParam<std::string> {};

TEST_P(BundledPicture, DrawsFilledUnderEveryScheme) {
    const std::string name = GetParam();
    const std::string contents = file_bytes(bundled_pictures() / (name + ".GRF"));
    ASSERT_FALSE(contents.empty());
    for (const ModeCase& mode : mode_table) {
        SCOPED_TRACE(name + " under option " + mode.letter);
        const RunResult run = draw_alone(name + ".GRF", contents, mode.letter);
        EXPECT_EQ(run.first("fatal"), nullptr);
        const TraceRecord* display = run.first("display");
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(display->num("color_scheme"), mode.color_scheme);
        ASSERT_EQ(display->num("x_scale"), mode.x_scale);
        ASSERT_EQ(display->num("y_scale"), mode.y_scale);
        const TraceRecord* picture = run.first("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->str("path"), name + ".GRF");
        Picture shot;
        ASSERT_TRUE(read_png(run.path("picture.png"), &shot));
        const AreaCensus census = take_census(shot, static_cast<int>(mode.y_scale));
        EXPECT_GE(census.colours_covering(0.01), mode.min_colours);
        EXPECT_LE(census.largest_share(), mode.max_share);
        if (mode.color_scheme == 1) {
            // With black and white only, the fills must show as several different patterns, not as
            // bare outlines on paper.
            EXPECT_GE(census.patterns_seen.size(), 2u);
            EXPECT_GE(census.pattern_cells, 20);
        }
        if (mode.color_scheme == 0) {
            // The paper is bright white: a region left unfilled would show as much of it.
            EXPECT_LE(census.share(rgb(255, 255, 255)), 0.30);
        }
        if (mode.x_scale == 1 && mode.y_scale == 1) {
            // Detail everywhere: at the finest level no two tiles may be mistaken for each other.
            std::ostringstream alike;
            for (int a = 0; a < 81; ++a)
                for (int b = a + 1; b < 81; ++b)
                    if (tiles_look_alike(shot, a, b)) alike << " " << a << "=" << b;
            EXPECT_EQ(alike.str(), "") << "tiles that look alike";
        }
    }
}

std::string readable_name(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledPicture, testing::ValuesIn(bundled_names()), readable_name);

TEST(BundledPictures, ComeWithTheDefaultPictureAndEnoughScenes) {
    const std::vector<std::string> names = bundled_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "TESSARO"), names.end());
    EXPECT_GE(names.size(), 16u);
}

// A bundled file is bound to its own name: under a name of another length or with other first
// characters the game draws it and then stops with the fatal message.
TEST(BundledPictures, CopyUnderAnotherNameIsRefusedAfterDrawing) {
    const std::string contents = file_bytes(bundled_pictures() / "TESSARO.GRF");
    ASSERT_FALSE(contents.empty());
    for (const char* copy : {"TESSAR.GRF", "SESSARO.GRF", "ETSSARO.GRF"}) {
        SCOPED_TRACE(copy);
        const RunResult run = draw_alone(copy, contents, "D");
        EXPECT_EQ(run.status, 1);
        const TraceRecord* picture = run.first("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->str("path"), copy);
        const TraceRecord* fatal = run.first("fatal");
        ASSERT_NE(fatal, nullptr);
        EXPECT_EQ(fatal->str("message"), "GRF INPUT FILE ERROR");
        // The whole picture is drawn first; the game stops before it asks the player to start.
        EXPECT_LT(picture, fatal);
        for (const TraceRecord* status : run.events("status"))
            EXPECT_NE(status->str("text").rfind("PRESS ANY KEY TO START", 0), 0u) << status->str("text");
        EXPECT_NE(std::find(run.text_lines.begin(), run.text_lines.end(), "GRF INPUT FILE ERROR"),
                  run.text_lines.end());
    }
}

// The chooser offers only files that open, so the picture is taken away after it has been chosen:
// the game then fails to open it for drawing and stops with the fatal message for a missing file.
TEST(BundledPictures, PictureGoneWhenItIsDrawnEndsWithInputFileError) {
    TempDir pictures;
    fs::copy_file(bundled_pictures() / "LAKE.GRF", pictures.path() / "LAKE.GRF");
    RunOptions options;
    options.args = {"--dir", pictures.path().string(), "--seed", "1", "D"};
    bool removed = false;
    int answers = 0;
    const RunResult run = run_tessaro_interactive(
        options, [&](const std::vector<TraceRecord>& trace) -> std::optional<std::string> {
            if (++answers > 40) return std::nullopt;
            for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
                if (it->ev != "menu") continue;
                const std::vector<std::string>& items = it->strs("items");
                const bool main_menu = !items.empty() && items[0].find("START") != std::string::npos;
                if (main_menu && !removed) removed = fs::remove(pictures.path() / "LAKE.GRF");
                break;
            }
            return "key Enter";
        });
    ASSERT_TRUE(removed);
    EXPECT_EQ(run.status, 1);
    const TraceRecord* fatal = run.first("fatal");
    ASSERT_NE(fatal, nullptr);
    EXPECT_EQ(fatal->str("message"), "INPUT FILE ERROR ");
    EXPECT_NE(std::find(run.text_lines.begin(), run.text_lines.end(), "INPUT FILE ERROR "),
              run.text_lines.end());
}

}  // namespace
