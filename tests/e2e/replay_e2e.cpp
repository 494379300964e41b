// --record and --replay: a game recorded and played back headless gives the same trace, prints
// nothing again and needs the same pictures; a recording that is not whole is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/play_steps.h"

namespace {

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string plain_picture() {
    return file_bytes(std::filesystem::path(TESSARO_SOURCE_DIR) / "tests/e2e/fixtures/PLAIN.GRF");
}

// The trace's lines but the `poll` events, which an interactive script's run writes for its driver.
std::vector<std::string> game_events(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"ev\":\"poll\"") == std::string::npos) lines.push_back(line);
    }
    return lines;
}

int count(const std::vector<const TraceRecord*>& events) {
    return static_cast<int>(events.size());
}

// A keyboard game: a swap, a peek, a print on LPT1 and a level change from the menu.
std::vector<Step> keyboard_game() {
    return {pick("PLAIN"),  pick("  START   "), press("Space"),        press("x"),  // the puzzle on its way
            press("Space"), press("Right"),     press("Space"),                     // one swap
            press("V"),     press("Esc"),                                           // a peek, ended by a key
            press("Esc"),   pick("  PRINT"),    pick(" EPSON LPT1  "), send("wait 3000"),  press("Esc"),
            press("Esc"),   pick("  LEVEL"),    pick("  MEDIUM  "),    pick("  START   "), press("Space"),
            press("x"),     send("quit")};
}

// A mouse game: the scramble stopped by the buttons, two tiles swapped and a peek with the middle button.
std::vector<Step> mouse_game() {
    return {click_item("PLAIN"),
            click_item("  START   "),
            send("click left 10 10"),
            send("click right 10 10"),
            click_item("  START   "),
            send("click left 100 100"),
            send("click left 400 200"),
            send("click middle 300 150"),
            send("wait 1000"),
            send("click left 300 150"),
            send("quit")};
}

// A game that starts on a level and a picture given as options.
std::vector<Step> started_game() {
    return {pick("  START   "), press("Space"), press("x"), press("Space"), send("quit")};
}

struct ReplayCase {
    const char* name;
    std::vector<std::string> options;
    bool mouse;
    std::vector<Step> (*steps)();
    int prints;     // print events the game has
    int last_cols;  // of the last board: 6 after a change to MEDIUM
};

class RecordAndReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(RecordAndReplay, TheReplaysTraceIsTheRecordedRunsAndPrintsNothing) {
    const ReplayCase& c = GetParam();
    RunOptions recording;
    recording.args = c.options;
    recording.args.insert(recording.args.end(), {"--record", "game.rec", "V"});
    recording.files["PLAIN.GRF"] = plain_picture();
    recording.mouse = c.mouse;
    const RunResult recorded = play(recording, c.steps());
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    EXPECT_EQ(count(recorded.events("print")), c.prints);
    // The scramble's end and the peek's each give a board event.
    ASSERT_GE(count(recorded.events("board")), 1) << "the game never got to its puzzle";
    EXPECT_EQ(recorded.last("board")->num("cols"), c.last_cols);
    EXPECT_GE(count(recorded.events("select")), 1);
    const std::string tape = file_bytes(recorded.path("game.rec"));
    ASSERT_FALSE(tape.empty());

    RunOptions replay;
    replay.args = {"--replay", "game.rec"};
    replay.files["PLAIN.GRF"] = plain_picture();
    replay.files["game.rec"] = tape;
    const RunResult replayed = run_tessaro(replay);
    ASSERT_EQ(replayed.status, recorded.status) << replayed.err;
    EXPECT_EQ(game_events(file_bytes(replayed.path("trace.jsonl"))), game_events(recorded.out));
    if (c.prints > 0) {
        EXPECT_TRUE(std::filesystem::exists(recorded.path("tessaro-page-001.png")));
        EXPECT_FALSE(std::filesystem::exists(replayed.path("tessaro-page-001.png"))) << "the replay printed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, RecordAndReplay,
    ::testing::Values(
        ReplayCase{"Keyboard", {}, false, keyboard_game, 1, 6},
        ReplayCase{"Mouse", {}, true, mouse_game, 0, 4},
        ReplayCase{"StartOptions", {"--level", "3", "--picture", "PLAIN.GRF"}, false, started_game, 0, 8}),
    [](const ::testing::TestParamInfo<ReplayCase>& param_info) {
        return std::string(param_info.param.name);
    });

const char* const good_start =
    "tessaro recording 1\n"
    "option --machine vga\n"
    "option --seed 7\n"
    "arg V\n";

struct BadCase {
    const char* name;
    std::string recording;  // the file's text; PLAIN.GRF is in the picture directory
    std::string message;    // a part of what standard error says
};

class BadRecording : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecording, IsRefusedWithItsMessageAndStatusTwo) {
    const BadCase& c = GetParam();
    RunOptions replay;
    replay.args = {"--replay", "game.rec"};
    replay.files["PLAIN.GRF"] = plain_picture();
    replay.files["game.rec"] = c.recording;
    const RunResult run = run_tessaro(replay);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.first("display"), nullptr) << "the game started";
}

std::string plain_line() {
    char sum[9];
    uint32_t h = 2166136261u;
    for (unsigned char byte : plain_picture())
        h = (h ^ byte) * 16777619u;
    std::snprintf(sum, sizeof sum, "%08x", h);
    return std::string("picture PLAIN.GRF ") + sum + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecording,
    ::testing::Values(
        BadCase{"Empty", "", "the recording is empty"},
        BadCase{"NotARecording", "key Enter\nquit\n", "this is not a recording of Tessaro"},
        BadCase{"AnotherVersion", "tessaro recording 2\nend\n", "of another version"},
        BadCase{"CutShort", std::string(good_start) + plain_line() + "poll 1 0 0 k:13:28\n",
                "stops before its end"},
        BadCase{"UnknownLine", std::string(good_start) + "shot x.png\nend\n",
                "line 5 is not a line of a recording"},
        BadCase{"BadInput", std::string(good_start) + plain_line() + "poll 1 0 0 k:300:28\nend\n",
                "line 6 has an input that cannot be read"},
        BadCase{"PollsOutOfOrder",
                std::string(good_start) + plain_line() + "poll 4 0 0 q\npoll 4 0 0 q\nend\n",
                "line 7 does not come after the poll before it"},
        BadCase{"TimeGoesBack",
                std::string(good_start) + plain_line() + "poll 1 90 0 q\npoll 2 80 0 q\nend\n",
                "line 7 goes back in time"},
        BadCase{"BadChecksum", std::string(good_start) + "picture PLAIN.GRF xyz\nend\n",
                "line 5 is not a picture name and an 8-digit checksum"},
        BadCase{"BadDelivery", std::string(good_start) + plain_line() + "delivery 1 paper 1 none\nend\n",
                "line 6 is not a count, a kind, pages and a failure"},
        BadCase{"StartAfterThePolls",
                std::string(good_start) + plain_line() + "poll 1 0 0 q\noption --no-mouse\nend\n",
                "line 7 comes after the first poll"},
        BadCase{"AfterTheEnd", std::string(good_start) + plain_line() + "end\npoll 1 0 0 q\n",
                "comes after the end"},
        BadCase{"UnknownOption", std::string(good_start) + "option --frobnicate\n" + plain_line() + "end\n",
                "has options Tessaro does not take there"},
        BadCase{"HostOption", std::string(good_start) + "option --headless\n" + plain_line() + "end\n",
                "has options Tessaro does not take there"},
        BadCase{"MissingPicture", std::string(good_start) + plain_line() + "picture CAT.GRF 01234567\nend\n",
                "the recording's picture CAT.GRF is not in the picture directory"},
        BadCase{"PictureDiffers", std::string(good_start) + "picture PLAIN.GRF 01234567\nend\n",
                "the picture PLAIN.GRF is not the one the game was recorded with"},
        BadCase{"PictureAdded", std::string(good_start) + "end\n", "the picture PLAIN.GRF was not there"}),
    [](const ::testing::TestParamInfo<BadCase>& param_info) { return std::string(param_info.param.name); });

TEST(ReplayE2e, AMissingRecordingIsRefused) {
    RunOptions replay;
    replay.args = {"--replay", "nowhere.rec"};
    const RunResult run = run_tessaro(replay);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the recording \"nowhere.rec\""), std::string::npos) << run.err;
}

}  // namespace
