// --record and --replay: a game recorded and played back headless gives the same trace and the
// same screens, prints nothing again and needs the same pictures; a recording that is not whole is
// refused.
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

// Records games, plays the recordings back in runs of their own and compares the two by trace text
// and by the bytes of their screenshots. record_game drives a list of steps with --record, and the
// tests read the resulting game.rec as text; replay_game puts such a text into a new run, which
// takes its inputs from the recording and writes its shots under again/. Between the two, some
// tests alter the text, to delay the inputs or to turn it into version 1. The refusals use short
// recordings written by hand and expect status 2.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Recording and replay must both be given these same bytes, because a recording names its pictures
// with a checksum and a replay refuses a picture that differs.
std::string plain_picture() {
    return file_bytes(std::filesystem::path(TESSARO_SOURCE_DIR) / "tests/e2e/fixtures/PLAIN.GRF");
}

// The trace's lines but the `poll` events, which an interactive script's run writes for its driver.
std::vector<std::string> game_events(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // The match is on the text of the line, so it depends on the trace writing the event's
        // name with no blank after the colon.
        if (line.find("\"ev\":\"poll\"") == std::string::npos) lines.push_back(line);
    }
    return lines;
}

int count(const std::vector<const TraceRecord*>& events) {
    return static_cast<int>(events.size());
}

Step shot(const std::string& name) {
    return send("shot " + name);
}

// A keyboard game: a swap, a peek, a print on LPT1 and a level change from the menu.
std::vector<Step> keyboard_game() {
    // The shots here must agree in name and number with those in keyboard_case. The wait gives the
    // print, which polls between its bands, time to go on before printed.png is taken. The change
    // to MEDIUM makes the last board 6 columns wide, and the closing quit ends the run with status
    // 1.
    return {
        pick("PLAIN"),  pick("  START   "), shot("scramble.png"),  press("Space"),      press("x"),
        press("Space"), press("Right"),     press("Space"),        shot("swapped.png"),  // one swap
        press("V"),     shot("peek.png"),   press("Esc"),  // a peek, ended by a key
        press("Esc"),   pick("  PRINT"),    pick(" EPSON LPT1  "), send("wait 3000"),   shot("printed.png"),
        press("Esc"),   press("Esc"),       pick("  LEVEL"),       pick("  MEDIUM  "),  pick("  START   "),
        press("Space"), press("x"),         shot("medium.png"),    send("quit")};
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
            shot("swapped.png"),
            send("click middle 300 150"),
            send("wait 1000"),
            shot("peek.png"),
            send("click left 300 150"),
            shot("end.png"),
            send("quit")};
}

// A game that starts on a level and a picture given as options.
std::vector<Step> started_game() {
    // No picture is picked from a list, since the options name it. The second Space comes after
    // the scramble has stopped and selects a tile, which gives the select event the replay test
    // asks for.
    return {pick("  START   "), press("Space"), press("x"), press("Space"), shot("end.png"), send("quit")};
}

// `steps` is a function and not a ready list, so each recording gets newly made steps. `shots`
// must name each screenshot those steps take, because its size is compared with the number of shot
// lines in the recording.
struct ReplayCase {
    const char* name;
    std::vector<std::string> options;
    bool mouse;
    std::vector<Step> (*steps)();
    int prints;                      // print events the game has
    int last_cols;                   // of the last board: 6 after a change to MEDIUM
    std::vector<std::string> shots;  // the screenshots its steps take
};

int shot_lines(const std::string& tape) {
    int lines = 0;
    // Looking for the newline before the word finds only lines that begin with it. The recording's
    // first line would not be counted, but that is the header. Going on from at + 1 passes the
    // newline just found.
    for (size_t at = tape.find("\nshot "); at != std::string::npos; at = tape.find("\nshot ", at + 1))
        ++lines;
    return lines;
}

// The recording with each input a poll later than it came, as a replay that lost count would play it.
std::string inputs_a_poll_late(const std::string& tape) {
    std::istringstream in(tape);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("poll ", 0) == 0) {
            // The poll number starts at index 5 and runs to the next blank. For "poll 4 0 0 q" end
            // is 6, the number 4 becomes 5 and the rest is put back, giving "poll 5 0 0 q". All
            // polls move by one, so they stay in rising order and the recording is still accepted.
            // Shot lines keep their numbers, which is what sets the screens apart from the inputs.
            const size_t end = line.find(' ', 5);
            line = "poll " + std::to_string(std::stoull(line.substr(5, end - 5)) + 1) + line.substr(end);
        }
        out += line + "\n";
    }
    return out;
}

// The shots of `c` that the replay in `replayed` took as the recorded run took them.
int same_shots(const ReplayCase& c, const RunResult& recorded, const RunResult& replayed) {
    int same = 0;
    for (const std::string& name : c.shots) {
        const std::string taken = file_bytes(recorded.path(name));
        // file_bytes gives an empty text for a file that cannot be opened, so without the first
        // test a shot missing from both runs would count as the same.
        if (!taken.empty() && file_bytes(replayed.path("again/" + name)) == taken) ++same;
    }
    return same;
}

RunResult record_game(const ReplayCase& c) {
    RunOptions recording;
    recording.args = c.options;
    recording.args.insert(recording.args.end(), {"--record", "game.rec", "V"});
    recording.files["PLAIN.GRF"] = plain_picture();
    recording.mouse = c.mouse;
    return play(recording, c.steps());
}

// No steps and no script are given: the inputs come from the recording. The result has its own
// directory, so files of the recorded run cannot be mistaken for the replay's.
RunResult replay_game(const std::string& tape) {
    RunOptions replay;
    replay.args = {"--replay", "game.rec", "--shots", "again"};
    replay.files["PLAIN.GRF"] = plain_picture();
    replay.files["game.rec"] = tape;
    return run_tessaro(replay);
}

// Used by the parameterised test and by the late-input test: one print, 6 columns on the last
// board and five shots.
const ReplayCase keyboard_case{"Keyboard",
                               {},
                               false,
                               keyboard_game,
                               1,
                               6,
                               {"scramble.png", "swapped.png", "peek.png", "printed.png", "medium.png"}};
const ReplayCase mouse_case{"Mouse", {}, true, mouse_game, 0, 4, {"swapped.png", "peek.png", "end.png"}};

class RecordAndReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(RecordAndReplay, TheReplaysTraceAndScreensAreTheRecordedRunsAndItPrintsNothing) {
    const ReplayCase& c = GetParam();
    const RunResult recorded = record_game(c);
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    EXPECT_EQ(count(recorded.events("print")), c.prints);
    // The scramble's end and the peek's each give a board event.
    ASSERT_GE(count(recorded.events("board")), 1) << "the game never got to its puzzle";
    // The last board is the one to check, as the keyboard game changes level on the way and its
    // earlier boards have another size.
    EXPECT_EQ(recorded.last("board")->num("cols"), c.last_cols);
    EXPECT_GE(count(recorded.events("select")), 1);
    const std::string tape = file_bytes(recorded.path("game.rec"));
    ASSERT_FALSE(tape.empty());
    EXPECT_EQ(shot_lines(tape), static_cast<int>(c.shots.size())) << tape;

    const RunResult replayed = replay_game(tape);
    ASSERT_EQ(replayed.status, recorded.status) << replayed.err;
    // The recorded run was driven step by step and its trace is taken from standard output, while
    // the replay's is read from trace.jsonl. The poll events are dropped from both sides, and the
    // rest must agree line by line and in order.
    EXPECT_EQ(game_events(file_bytes(replayed.path("trace.jsonl"))), game_events(recorded.out));
    for (const std::string& name : c.shots) {
        const std::string taken = file_bytes(recorded.path(name));
        // Stops here on a missing shot, because two missing files would both read as empty and
        // pass as equal below.
        ASSERT_FALSE(taken.empty()) << "the recorded run took no " << name;
        EXPECT_TRUE(file_bytes(replayed.path("again/" + name)) == taken)
            << "the replay's " << name << " differs";
    }
    if (c.prints > 0) {
        // The page must be there after the recorded run, or its absence after the replay would
        // prove nothing. The print event itself is in both traces, which were just found equal.
        EXPECT_TRUE(std::filesystem::exists(recorded.path("tessaro-page-001.png")));
        EXPECT_FALSE(std::filesystem::exists(replayed.path("tessaro-page-001.png"))) << "the replay printed";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, RecordAndReplay,
                         ::testing::Values(keyboard_case, mouse_case,
                                           ReplayCase{"StartOptions",
                                                      {"--level", "3", "--picture", "PLAIN.GRF"},
                                                      false,
                                                      started_game,
                                                      0,
                                                      8,
                                                      {"end.png"}}),
                         [](const ::testing::TestParamInfo<ReplayCase>& param_info) {
                             // GoogleTest builds the test's name from this, so it may hold only
                             // letters, digits and underscores and must not repeat within the
                             // suite.
                             return std::string(param_info.param.name);
                         });

// The screen check has teeth: a replay whose inputs each come a poll late shows other screens.
TEST(ReplayE2e, AReplayThatTakesItsInputsLateShowsOtherScreens) {
    for (const ReplayCase* c : {&keyboard_case, &mouse_case}) {
        const RunResult recorded = record_game(*c);
        ASSERT_EQ(recorded.status, 1) << recorded.err;
        const std::string tape = file_bytes(recorded.path("game.rec"));
        const int shots = static_cast<int>(c->shots.size());
        // The unchanged recording comes first and must match in all shots. Only then does a lower
        // count for the delayed one show that the delay made the difference. One differing screen
        // is enough.
        EXPECT_EQ(same_shots(*c, recorded, replay_game(tape)), shots) << c->name;
        EXPECT_LT(same_shots(*c, recorded, replay_game(inputs_a_poll_late(tape))), shots)
            << c->name << ": the screens did not show the late input";
    }
}

// A file that was in the shots' directory before the replay is the player's: kept, and said so.
TEST(ReplayE2e, AShotFileThatIsThereAlreadyIsKept) {
    const RunResult recorded = record_game(mouse_case);
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    RunOptions replay;
    replay.args = {"--replay", "game.rec", "--shots", "again"};
    replay.files["PLAIN.GRF"] = plain_picture();
    replay.files["game.rec"] = file_bytes(recorded.path("game.rec"));
    // Only end.png is taken beforehand. The replay must still finish with status 1 and write the
    // other shots, as the check of peek.png shows.
    replay.files["again/end.png"] = "the player's own";
    const RunResult replayed = run_tessaro(replay);
    ASSERT_EQ(replayed.status, 1) << replayed.err;
    EXPECT_EQ(file_bytes(replayed.path("again/end.png")), "the player's own");
    EXPECT_NE(replayed.err.find("again/end.png is there already"), std::string::npos) << replayed.err;
    EXPECT_EQ(file_bytes(replayed.path("again/peek.png")), file_bytes(recorded.path("peek.png")));
}

TEST(ReplayE2e, ShotsIntoAFileAreRefused) {
    const RunResult recorded = record_game(mouse_case);
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    RunOptions replay;
    // PLAIN.GRF is a file in the run's directory, so no directory of that name can be made. The
    // picture is compared afterwards to show it was not overwritten.
    replay.args = {"--replay", "game.rec", "--shots", "PLAIN.GRF"};
    replay.files["PLAIN.GRF"] = plain_picture();
    replay.files["game.rec"] = file_bytes(recorded.path("game.rec"));
    const RunResult replayed = run_tessaro(replay);
    EXPECT_EQ(replayed.status, 2);
    EXPECT_NE(replayed.err.find("cannot make the directory for the shots \"PLAIN.GRF\""), std::string::npos)
        << replayed.err;
    EXPECT_EQ(file_bytes(replayed.path("PLAIN.GRF")), plain_picture());
}

// A shot named with a folder lands in the shots' directory under its own name, and a name the
// script shot twice ends as the later shot, as the script left it.
TEST(ReplayE2e, ShotsKeepTheirNamesAndTheLaterOfTwo) {
    RunOptions recording;
    recording.args = {"--seed", "5", "--record", "game.rec", "V"};
    recording.files["PLAIN.GRF"] = plain_picture();
    // An empty file in sub gives the run that folder, so the script's shot sub/first.png has
    // somewhere to go.
    recording.files["sub/placeholder"] = "";
    recording.script =
        "key Enter\nshot sub/first.png\nshot twice.png\nkey Enter\nwait 500\nshot twice.png\nquit\n";
    const RunResult recorded = run_tessaro(recording);
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    const std::string first = file_bytes(recorded.path("sub/first.png"));
    const std::string later = file_bytes(recorded.path("twice.png"));
    ASSERT_FALSE(first.empty());
    // If both screens were alike, the check of again/twice.png could not tell which of the two
    // shots was left.
    ASSERT_NE(first, later) << "the script's two shots show the same screen";
    const RunResult replayed = replay_game(file_bytes(recorded.path("game.rec")));
    ASSERT_EQ(replayed.status, 1) << replayed.err;
    EXPECT_TRUE(file_bytes(replayed.path("again/first.png")) == first);
    EXPECT_TRUE(file_bytes(replayed.path("again/twice.png")) == later);
    EXPECT_EQ(replayed.err.find("there already"), std::string::npos) << replayed.err;
}

// A recording of the version before shots were kept still plays: the same trace, no shots.
TEST(ReplayE2e, AVersionOneRecordingStillPlays) {
    const RunResult recorded = record_game(mouse_case);
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    std::string tape = file_bytes(recorded.path("game.rec"));
    std::string old = "tessaro recording 1\n";
    std::istringstream in(tape);
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(line, "tessaro recording 2");
    while (std::getline(in, line)) {
        // The header was read and checked before this loop, so a version 1 header takes its place.
        // Leaving out the shot lines is needed as well, since version 1 does not know them and
        // would refuse the recording.
        if (line.rfind("shot ", 0) != 0) old += line + "\n";
    }
    const RunResult replayed = replay_game(old);
    ASSERT_EQ(replayed.status, 1) << replayed.err;
    EXPECT_EQ(game_events(file_bytes(replayed.path("trace.jsonl"))), game_events(recorded.out));
    EXPECT_FALSE(std::filesystem::exists(replayed.path("again/end.png")));
}

const char* const good_start =
    "tessaro recording 1\n"
    "option --machine vga\n"
    "option --seed 7\n"
    "arg V\n";

// The same four lines under version 2, which the shot cases need, because a shot line under
// version 1 is refused as an unknown line.
const char* const shots_start =
    "tessaro recording 2\n"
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

// Makes the picture line a valid recording needs, with the 32-bit FNV-1a hash of the file's bytes.
// The sum has room for eight hexadecimal digits and the closing zero, and %08x fills up with zeros
// so that there are always eight.
std::string plain_line() {
    char sum[9];
    uint32_t h = 2166136261u;
    // The bytes must be unsigned: a signed 0x80 would widen to 0xffffff80 and change the upper
    // bits of h too. The product wraps at 32 bits, which the hash relies on.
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
        BadCase{"AnotherVersion", "tessaro recording 3\nend\n", "of another version"},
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
        BadCase{"ShotWithoutName", std::string(shots_start) + plain_line() + "shot 3 90\nend\n",
                "line 6 is not a poll number, a time and a file name"},
        BadCase{"ShotsOutOfOrder",
                std::string(shots_start) + plain_line() + "shot 3 90 a.png\nshot 3 90 b.png\nend\n",
                "line 7 does not come after the shot before it"},
        BadCase{"StartAfterTheShots",
                std::string(shots_start) + plain_line() + "shot 3 90 a.png\narg V\nend\n",
                "line 7 comes after the first poll"},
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
