#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/menu_steps.h"
#include "support/picture.h"
#include "support/play_steps.h"

namespace {

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One bundled picture alone in the run's directory, so the chooser opens on it.
RunOptions with_castle(std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.files["CASTLE.GRF"] = file_bytes(bundled_pictures() / "CASTLE.GRF");
    return options;
}

bool same_drawing_area(const Picture& a, const Picture& b, int last_row) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y <= last_row; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!(a.at(x, y) == b.at(x, y))) return false;
        }
    }
    return true;
}

// Lets the game run (a print polls between its bands) until a menu opens; then chooses `item`, or
// answers `keys` when the item is empty.
Step on_menu(const std::string& item, const std::string& keys = "") {
    return [item, keys](const std::vector<TraceRecord>& trace) -> std::optional<Answer> {
        const TraceRecord* menu = open_menu(trace);
        if (menu == nullptr) return Answer{"pass", false};
        if (item.empty()) return Answer{keys, true};
        const int target = menu_item(*menu, item);
        if (target < 0) return std::nullopt;
        const MenuKey key = menu_key_toward(*menu, target);
        return Answer{script_line(key), key == MenuKey::choose};
    };
}

// Answers the start prompts and stops the scramble until the board is laid out, with a key that
// does nothing in play.
Step until_board(const std::string& then) {
    return [then](const std::vector<TraceRecord>& trace) {
        const bool laid =
            std::any_of(trace.begin(), trace.end(), [](const TraceRecord& r) { return r.ev == "board"; });
        return laid ? Answer{then, true} : Answer{"key x", false};
    };
}

}  // namespace

// A print during play shows the whole picture to the printer and then brings the board back as it
// was, selection mark included: the page is the same as a print made before the puzzle started.
TEST(PrintE2e, PrintDuringPlayPrintsThePictureAndBringsTheBoardBack) {
    const RunResult run =
        play(with_castle({"--seed", "5"}),
             {on_menu("", "key Enter"),  // the picture list
              on_menu("  PRINT"), on_menu(" EPSON LPT1  "),
              on_menu("", "key Esc"),                             // the main menu again: on to the puzzle
              until_board("key Space"), send("shot before.png"),  // a tile selected
              send("key Esc"),                                    // the menu during play
              on_menu("  PRINT"), on_menu(" EPSON LPT1  "), on_menu("", "key Esc"),  // back to the puzzle
              send("shot after.png"), send("quit")});
    ASSERT_EQ(run.status, 1) << run.err;

    const std::vector<const TraceRecord*> prints = run.events("print");
    ASSERT_EQ(prints.size(), 2u);
    for (const TraceRecord* print : prints) {
        EXPECT_EQ(print->num("port"), 0);
        EXPECT_EQ(print->num("bands"), 44);
        EXPECT_EQ(print->num("bytes"), 44 * (8 + 639) + 1);
        EXPECT_EQ(print->num("cancelled"), 0);
    }
    EXPECT_EQ(prints[0]->str("dest"), "tessaro-page-001.png");
    EXPECT_EQ(prints[1]->str("dest"), "tessaro-page-002.png");
    const TraceRecord* select = run.last("select");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->num("pending"), 1);

    const std::string first_page = file_bytes(run.path("tessaro-page-001.png"));
    EXPECT_GT(first_page.size(), 1000u);
    EXPECT_EQ(file_bytes(run.path("tessaro-page-002.png")), first_page)
        << "the print during play did not show the whole picture";

    Picture before, after;
    ASSERT_TRUE(read_png(run.path("before.png").string(), &before));
    ASSERT_TRUE(read_png(run.path("after.png").string(), &after));
    EXPECT_TRUE(same_drawing_area(before, after, 349 - 11)) << "the board did not come back as it was";
    const TraceRecord* status = run.last("status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->str("text"), "PAGE SAVED AS tessaro-page-002.png");
}

struct ByteFileCase {
    const char* name;
    std::vector<std::string> args;  // machine and option letter
    std::string header;             // the first band's command bytes
    size_t bytes;
};

class PrintToByteFile : public ::testing::TestWithParam<ByteFileCase> {};

TEST_P(PrintToByteFile, ScreenGoesToTheFileAsTheDosStream) {
    const ByteFileCase& c = GetParam();
    std::vector<std::string> args = {"--lpt2", "out.prn"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions options = with_castle(args);
    options.script =
        "key Space\n"  // ends the title tune after its first string
        "key Enter\n"
        "key Down Down Down Down Down Down Down\n"
        "key Enter\n"
        "key Down\n"
        "key Enter\n"
        "wait 500\n"
        "quit\n";
    const RunResult run = run_tessaro(options);
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string printed = file_bytes(run.path("out.prn"));
    EXPECT_EQ(printed.size(), c.bytes);
    EXPECT_EQ(printed.substr(0, c.header.size()), c.header);
    EXPECT_EQ(printed.substr(printed.size() - 2), "\x0a\x0c");
    const TraceRecord* print = run.last("print");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->num("port"), 1);
    EXPECT_EQ(print->str("dest"), "out.prn");
    EXPECT_EQ(run.last("status")->str("text"), "PRINTED TO out.prn");
}

INSTANTIATE_TEST_SUITE_P(
    Letters, PrintToByteFile,
    ::testing::Values(ByteFileCase{"Detected", {"D"}, "\x1b\x31\x1b\x2a\x04\x7f\x02", 28469},
                      ByteFileCase{"Cga", {"--machine", "cga", "C"}, "\x1b\x31\x1b\x2a\x04\x3f\x01", 8176}),
    [](const ::testing::TestParamInfo<ByteFileCase>& param_info) {
        return std::string(param_info.param.name);
    });
