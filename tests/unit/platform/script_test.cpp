/*
 * Tests the text scripts that drive the program without a screen, first the line parser alone and
 * then a whole script behind the platform calls. parse_script_line turns one line into a
 * ScriptCommand or refuses it with a reason. HeadlessHost hands such commands out as the program
 * polls, so the later tests watch keys, mouse reports and the clock through the same calls a
 * program makes. A wait line ties the two together: the clock decides when the next line is due.
 * The last test feeds the parser random bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/script_command.h"
#include "platform/devices/clock.h"
#include "platform/devices/mouse_driver.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/poll.h"
#include "platform/services/console.h"
#include "platform/services/keyboard_services.h"
#include "support/fixture.h"

namespace {

using Kind = ScriptCommand::Kind;

// Pairs the two codes of a key so that whole lists compare with one EXPECT_EQ.
struct Key {
    int character;
    int scan;
    bool operator==(const Key&) const = default;
};

std::vector<Key> keys_of(const ScriptCommand& command) {
    std::vector<Key> keys;
    for (const HostEvent& event : command.keys)
        keys.push_back({event.character, event.scan});
    return keys;
}

TEST(ScriptLineTest, GoodLines) {
    struct Case {
        const char* line;
        Kind kind;
        std::vector<Key> keys;
    };
    // A single digit is the character itself, so "1" gives '1', while longer numbers are decimal
    // codes: "027" is 27, not octal 23. A # opens a comment at the start of a word but is typed
    // inside one, as in a#b. The space before a comment is not typed either. Fifteen keys is the
    // longest accepted line, as many as the key buffer holds.
    const Case cases[] = {
        {"", Kind::nothing, {}},
        {"   \t", Kind::nothing, {}},
        {"# a comment", Kind::nothing, {}},
        {"key Enter", Kind::keys, {{13, 0x1C}}},
        {"KEY esc space", Kind::keys, {{27, 0x01}, {32, 0x39}}},
        {"key Up Down Left Right", Kind::keys, {{0, 0x48}, {0, 0x50}, {0, 0x4B}, {0, 0x4D}}},
        {"key Home End PgUp PgDn", Kind::keys, {{0, 0x47}, {0, 0x4F}, {0, 0x49}, {0, 0x51}}},
        {"key F1 F10", Kind::keys, {{0, 0x3B}, {0, 0x44}}},
        {"key a A 1 q", Kind::keys, {{'a', 0x1E}, {'A', 0x1E}, {'1', 0x02}, {'q', 0x10}}},
        {"key 13 027 65", Kind::keys, {{13, 0x1C}, {27, 0x01}, {65, 0x1E}}},
        {"key Enter # then nothing", Kind::keys, {{13, 0x1C}}},
        {"type Hi 2", Kind::keys, {{'H', 0x23}, {'i', 0x17}, {' ', 0x39}, {'2', 0x03}}},
        {"type a#b", Kind::keys, {{'a', 0x1E}, {'#', 0x04}, {'b', 0x30}}},
        {"type z # note", Kind::keys, {{'z', 0x2C}}},
        {"mouse 10 20", Kind::mouse, {}},
        {"press left", Kind::press, {}},
        {"release right 5 6", Kind::release, {}},
        {"click middle 639 349", Kind::click, {}},
        {"pass", Kind::pass, {}},
        {"wait 1500", Kind::wait, {}},
        {"shot out/screen.PNG", Kind::shot, {}},
        {"quit", Kind::quit, {}},
        {"  pass  \r", Kind::pass, {}},
        {"type aaaaaaaaaaaaaaa", Kind::keys, std::vector<Key>(15, Key{'a', 0x1E})},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        ASSERT_TRUE(parse_script_line(c.line, &command, &error)) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(keys_of(command), c.keys) << c.line;
    }
}

TEST(ScriptLineTest, ArgumentsOfMouseWaitAndShot) {
    // The same command is parsed into again and again, so a position left over from "release right
    // 5 6" must be cleared by "click middle", which has none.
    ScriptCommand command;
    std::string error;
    ASSERT_TRUE(parse_script_line("release right 5 6", &command, &error));
    EXPECT_EQ(command.button, 1);
    EXPECT_TRUE(command.has_position);
    EXPECT_EQ(command.x, 5);
    EXPECT_EQ(command.y, 6);
    ASSERT_TRUE(parse_script_line("click middle", &command, &error));
    EXPECT_EQ(command.button, 2);
    EXPECT_FALSE(command.has_position);
    ASSERT_TRUE(parse_script_line("wait 1500", &command, &error));
    EXPECT_EQ(command.wait_ms, 1500);
    ASSERT_TRUE(parse_script_line("shot a.png", &command, &error));
    EXPECT_EQ(command.path, "a.png");
}

// Covers unknown words, missing or surplus arguments, and numbers that are negative, fractional or
// too large, such as 256 for a one-byte character. The last two lines hold sixteen keys, one over
// the limit. "type # only a comment" fails because nothing is left to type.
TEST(ScriptLineTest, BadLinesAreRefusedWithAReason) {
    for (const char* line : {"jump",
                             "key",
                             "key Enter Bogus",
                             "key ab",
                             "key 256",
                             "key -1",
                             "key 1x",
                             "type",
                             "type # only a comment",
                             "type caf\xc3\xa9",
                             "mouse",
                             "mouse 1",
                             "mouse 1 2 3",
                             "mouse -1 5",
                             "mouse 1 99999",
                             "mouse x y",
                             "press",
                             "press up",
                             "press left 1",
                             "press left 1 2 3",
                             "click left a b",
                             "pass now",
                             "quit 1",
                             "wait",
                             "wait -5",
                             "wait 1.5",
                             "wait 999999999999",
                             "wait 10 20",
                             "shot",
                             "shot a.bmp",
                             "shot .png",
                             "shot a.png b.png",
                             "key # comment",
                             "key a b c d e f g h i j k l m n o p",
                             "type abcdefghijklmnop"}) {
        ScriptCommand command;
        std::string error;
        EXPECT_FALSE(parse_script_line(line, &command, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

class HeadlessHostTest : public TessaroTest {
  protected:
    // The fixture owns the host while the platform gets a bare pointer, so host_ has to stay alive
    // as long as a test polls. A second call replaces the script and starts at its first line.
    void use_script(const std::string& text) {
        host_ = HeadlessHost::from_text(text);
        host_install(host_.get());
    }

    std::unique_ptr<HeadlessHost> host_;
};

TEST_F(HeadlessHostTest, EachPollTakesOneLineAndSkipsCommentsAndBlanks) {
    // The first poll passes over the comment and the blank line and takes "key a b" whole, so 'b'
    // needs no poll. The pass line uses up a poll of its own, and the read after it fetches "key
    // Up" itself.
    use_script("# start\n\nkey a b\npass\nkey Up\n");
    EXPECT_EQ(dos_key_waiting(), 1);
    EXPECT_EQ(dos_read_key(), 'a');
    EXPECT_EQ(dos_read_key(), 'b');
    EXPECT_EQ(dos_key_waiting(), 0) << "pass gives nothing";
    EXPECT_EQ(dos_read_key(), 0);
    EXPECT_EQ(dos_read_key(), 0x48);
    EXPECT_THROW(dos_key_waiting(), InputEnded);
}

// A program that only polls would never reach the deadline by itself. The first poll takes the
// wait line, the second sees that no time has passed and moves the clock to 700, and the third
// gets the key.
TEST_F(HeadlessHostTest, IdleWaitJumpsTheClock) {
    use_script("wait 700\nkey x\n");
    int empty_polls = 0;
    while (dos_key_waiting() == 0)
        ++empty_polls;
    EXPECT_EQ(clock_ms(), 700);
    EXPECT_EQ(empty_polls, 2) << "the wait line, then the jump";
    EXPECT_EQ(dos_read_key(), 'x');
}

// Time passes between these polls, so the clock is not jumped. Polls at 0, 30, 60 and 90 ms come
// back empty, and the one at 120 is the first past the deadline.
TEST_F(HeadlessHostTest, BusyGameRunsOnThroughAWait) {
    use_script("wait 100\nkey x\n");
    int polls = 0;
    while (dos_key_waiting() == 0) {
        ++polls;
        delay(30);
    }
    EXPECT_EQ(clock_ms(), 120) << "the first poll at or after 100 ms takes the next line";
    EXPECT_EQ(polls, 4);
}

// At fast speed the drawing charge leaves the clock where it is, yet it marks the program as busy,
// so there is no jump to the deadline. Each poll during the wait must therefore move the clock by
// a millisecond itself: the first takes the line, and the next five reach 5 ms.
TEST_F(HeadlessHostTest, WaitEndsForABusyGameWhoseDrawingCostsNothing) {
    machine_options.speed = DrawSpeed::fast;
    use_script("wait 5\nkey x\n");
    int polls = 0;
    while (dos_key_waiting() == 0) {
        // Turns a clock that stands still into a failure instead of an endless loop.
        ASSERT_LT(++polls, 100) << "the wait never ended";
        clock_charge_draw(1000);
    }
    EXPECT_EQ(clock_ms(), 5);
    EXPECT_EQ(polls, 6) << "the wait line, then one millisecond a poll";
}

TEST_F(HeadlessHostTest, BadLineEndsTheInputWithAReportNamingItsLine) {
    struct Case {
        std::string script;
        const char* shown;  // how the bad line appears in the message
    };
    // The second script needs its length, 15, spelled out, since a string built from the bare
    // literal would stop at the zero byte. Its escape sequence would clear a terminal if the
    // report printed it raw, so the report must show such bytes as \x escapes.
    const Case cases[] = {
        {"pass\nkey Nope\n", "key Nope"},
        {std::string("pass\nkey \0\x1b[2J\n", 15), "key \\x00\\x1b[2J"},
        {"pass\ntype caf\xc3\xa9\n", "type caf\\xc3\\xa9"},
    };
    for (const Case& c : cases) {
        use_script(c.script);
        EXPECT_EQ(dos_key_waiting(), 0);
        try {
            dos_key_waiting();
            ADD_FAILURE() << "the input goes on after " << c.shown;
        } catch (const InputEnded& end) {
            EXPECT_EQ(end.status, 2) << "a script error";
            const std::string what = host_->end_report();
            EXPECT_NE(what.find("line 2"), std::string::npos) << what;
            EXPECT_NE(what.find(c.shown), std::string::npos) << what;
            // Also rules out line breaks, so the report stays on one line whatever the script
            // held.
            EXPECT_TRUE(std::all_of(what.begin(), what.end(), [](char ch) { return ch >= 32 && ch < 127; }))
                << what;
        }
    }
}

TEST_F(HeadlessHostTest, QuitEndsTheProgram) {
    use_script("quit\n");
    EXPECT_THROW(dos_read_key(), HostQuit);
}

std::vector<uint16_t> conditions;
void record(uint16_t condition, uint16_t, uint16_t, uint16_t) {
    conditions.push_back(condition);
}

// The mask 0xFE keeps the move to 40,30 out of the reports, which leaves just the press, 0x02, and
// the release, 0x04. The click line is spread over two polls, so "release right" is not reached
// until the third.
TEST_F(HeadlessHostTest, ClickIsAPressAndAReleaseInTwoPollsAtThePosition) {
    conditions.clear();
    MouseRegs reset;
    int33(reset);
    MouseRegs handler;
    handler.ax = 12;
    handler.cx = 0xFE;
    handler.handler = record;
    int33(handler);
    use_script("click left 40 30\nrelease right\n");
    dos_idle();
    EXPECT_EQ(conditions, (std::vector<uint16_t>{0x02}));
    dos_idle();
    EXPECT_EQ(conditions, (std::vector<uint16_t>{0x02, 0x04}));
    int x = 0;
    int y = 0;
    mouse_pointer_position(&x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    dos_idle();
    EXPECT_EQ(conditions.size(), 2u) << "releasing a button that is up reports nothing";
}

}  // namespace

namespace {

// Whatever bytes a line holds, parsing answers yes or no, and a refusal says why.
TEST(ScriptLineTest, ArbitraryBytesNeverBreakTheParser) {
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Built from command words, names and digits so that some lines come near valid syntax; about
    // a quarter of the bytes are drawn from the full range instead. The '-' after \xff also ends
    // that escape, which would otherwise swallow the E of Enter as a hex digit.
    const std::string alphabet =
        "key type mouse press click wait shot left 0123456789 #.png\t\r\x01\xff-Enter F1";
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        const int length = static_cast<int>(random() % 40);
        for (int c = 0; c < length; ++c) {
            line +=
                random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        ScriptCommand command;
        std::string error;
        if (!parse_script_line(line, &command, &error)) {
            EXPECT_FALSE(error.empty()) << line;
        } else if (command.kind == Kind::keys) {
            // An accepted key or type line must carry at least one key.
            EXPECT_FALSE(command.keys.empty()) << line;
        }
    }
}

}  // namespace
