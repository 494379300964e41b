// The tune loops: where they stop, what they throw away, and the mouse record they listen to.
#include "sound/tune_loops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/records/game_state.h"
#include "input/records/mouse.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/host.h"
#include "platform/recording/trace.h"
#include "support/fixture.h"
#include "support/test_host.h"
#include "support/trace_reader.h"

namespace {

// Four strings of a quarter second each at tempo 120, and the same with one the kit refuses.
const char* const four_strings[] = {"T120MNC8", "D8", "E8", "F8"};
const std::string refused_text = std::string(132, 'C');
const char* const with_refused[] = {"T120MNC8", refused_text.c_str(), "E8", "F8"};
const Tune four{"test", four_strings};
const Tune failing{"test", with_refused};

HostEvent key_event() {
    return TestHost::key('k', 0x25);
}
// A click: the press, which stops a tune, and its release in the same poll's answer.
std::vector<HostEvent> click_events() {
    return {TestHost::button(0, true, 100, 100), TestHost::button(0, false, 100, 100)};
}
HostEvent move_event() {
    HostEvent e;
    e.kind = HostEvent::Kind::mouse_move;
    e.x = 200;
    e.y = 50;
    return e;
}

// Keyboard mode may still have a driver and handler: the tune then does not look at the record.
enum class Input { keyboard, keyboard_with_driver, mouse };

class TuneLoopTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        trace_ = TraceLog(temp_path("trace" + std::to_string(runs_++) + ".jsonl").string());
        ASSERT_TRUE(trace_open(trace_.path()));
        host_.on_poll = [this] { pointer_shown_.push_back(mouse_pointer_visible()); };
        host_install(&host_);
    }

    // A fresh PC and host for the next case.
    void restart() {
        TearDown();
        host_ = TestHost{};
        pointer_shown_.clear();
        SetUp();
    }

    // The first `polls` input polls answered: with the event at its poll, else with nothing. A
    // loop that polled once more would find the input ended.
    void answer_polls(int polls, const std::map<int, std::vector<HostEvent>>& at_poll = {}) {
        for (int i = 0; i < polls; ++i) {
            const auto it = at_poll.find(i);
            if (it != at_poll.end())
                host_.then(it->second);
            else
                host_.then_nothing();
        }
    }

    // Mouse mode as the loops meet it: mouse_on, and the record's handler installed for button
    // events only. These cases hold the loops to the record; a whole run with the mouse brought up
    // at start-up is tested end to end (tests/e2e/sound_e2e.cpp).
    static void mouse_mode() {
        game_settings.mouse_on = 1;
        mouse_reset();
        mouse_set_handler(button_event_mask, mouse_event_handler);
    }
    static void set_input(Input input) {
        if (input == Input::keyboard) return;
        mouse_mode();
        if (input == Input::keyboard_with_driver) game_settings.mouse_on = 0;
    }

    // Indexes of the strings handed to the player, as the trace tells them.
    std::vector<long long> played() const {
        std::vector<long long> out;
        for (const TraceRecord& r : trace_.of("play")) {
            EXPECT_EQ(r.str("tune"), "test");
            out.push_back(r.num("index"));
        }
        return out;
    }

    TestHost host_;
    TraceLog trace_;
    std::vector<bool> pointer_shown_;  // at each input poll
    int runs_ = 0;
};

struct StopCase {
    const char* what;
    Input input;
    std::map<int, std::vector<HostEvent>> at_poll;
    std::vector<long long> played;
};

const std::vector<StopCase> title_stop_cases = {
    {"nothing pressed: the whole tune", Input::keyboard, {}, {0, 1, 2, 3}},
    {"a key after the second string", Input::keyboard, {{1, {key_event()}}}, {0, 1}},
    {"a key during the last string ends nothing early", Input::keyboard, {{3, {key_event()}}}, {0, 1, 2, 3}},
    {"a click in mouse mode", Input::mouse, {{1, click_events()}}, {0, 1}},
    {"a key in mouse mode", Input::mouse, {{2, {key_event()}}}, {0, 1, 2}},
    {"movement alone does not stop it",
     Input::mouse,
     {{0, {move_event()}}, {1, {move_event()}}},
     {0, 1, 2, 3}},
    {"a button in keyboard mode does not stop it",
     Input::keyboard_with_driver,
     {{1, click_events()}},
     {0, 1, 2, 3}},
};

TEST_F(TuneLoopTest, TitleTuneStopsBetweenStringsOnAKeyOrAButton) {
    for (const StopCase& c : title_stop_cases) {
        SCOPED_TRACE(c.what);
        restart();
        set_input(c.input);
        answer_polls(4, c.at_poll);
        title_tune_loop(four);
        EXPECT_EQ(played(), c.played);
        EXPECT_TRUE(keyboard_empty()) << "the key that stopped the tune is thrown away";
        EXPECT_EQ(mouse_event->buttons, 0) << "the click that stopped the tune is taken whole";
        // A quarter second a string, then the half second pause.
        EXPECT_EQ(clock_us(), 250'000 * static_cast<int64_t>(c.played.size()) + 500'000);
        // In mouse mode the pointer shows through the tune and is hidden after it.
        for (bool shown : pointer_shown_)
            EXPECT_EQ(shown, c.input == Input::mouse);
        EXPECT_FALSE(mouse_pointer_visible());
    }
}

TEST_F(TuneLoopTest, TitleTuneEndsAtAKeyAlreadyWaitingAndIgnoresAnEarlierClick) {
    mouse_mode();
    keyboard_push('k', 0x25);
    keyboard_push('l', 0x26);
    title_tune_loop(four);
    EXPECT_EQ(played(), std::vector<long long>{0});
    EXPECT_EQ(host_.polls, 0);
    EXPECT_TRUE(keyboard_empty());

    // A click before the tune, during the title's animation, is cleared when the tune starts.
    restart();
    mouse_mode();
    mouse_event->condition = 2;
    answer_polls(4);
    title_tune_loop(four);
    EXPECT_EQ(played(), (std::vector<long long>{0, 1, 2, 3}));
}

TEST_F(TuneLoopTest, TitleTunePlaysWithSoundOffAndEndsAtAFailingString) {
    game_settings.sound_on = 0;
    answer_polls(1);
    ::testing::internal::CaptureStdout();
    title_tune_loop(failing);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(played(), (std::vector<long long>{0, 1}));
    EXPECT_EQ(host_.polls, 1) << "no stop test after the string that failed";
    EXPECT_EQ(clock_us(), 250'000 + 500'000);
}

TEST_F(TuneLoopTest, VictoryTuneStopsLikeTheTitleTuneWithoutItsPauseOrPointer) {
    for (const StopCase& c : title_stop_cases) {
        SCOPED_TRACE(c.what);
        restart();
        game_settings.sound_on = 1;
        set_input(c.input);
        answer_polls(4, c.at_poll);
        victory_tune_loop(four);
        EXPECT_EQ(played(), c.played);
        EXPECT_TRUE(keyboard_empty());
        EXPECT_EQ(clock_us(), 250'000 * static_cast<int64_t>(c.played.size()));
        for (bool shown : pointer_shown_)
            EXPECT_FALSE(shown);
    }
}

TEST_F(TuneLoopTest, VictoryTuneReportsAFailingStringAndGoesOn) {
    game_settings.sound_on = 1;
    answer_polls(4);
    ::testing::internal::CaptureStdout();
    victory_tune_loop(failing);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Music Error\n");
    EXPECT_EQ(played(), (std::vector<long long>{0, 1, 2, 3}));
    EXPECT_EQ(clock_us(), 3 * 250'000);
}

TEST_F(TuneLoopTest, VictoryTuneIsSilentWithSoundOffButStillClears) {
    mouse_mode();
    game_settings.sound_on = 0;
    mouse_event->condition = 8;
    keyboard_push('k', 0x25);
    victory_tune_loop(four);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(host_.polls, 0);
    EXPECT_EQ(clock_us(), 0);
    EXPECT_TRUE(keyboard_empty());
    EXPECT_EQ(mouse_event->condition, 0);
}

}  // namespace

namespace {

// A press that stops a tune is held until its release, which the loop takes: the prompt after the
// victory tune, and the picture list after the title, wait for a click of their own.
TEST_F(TuneLoopTest, APressThatStopsATuneIsLetGoBeforeTheLoopEnds) {
    for (const bool title : {true, false}) {
        SCOPED_TRACE(title ? "title tune" : "victory tune");
        restart();
        game_settings.sound_on = 1;
        mouse_mode();
        host_.then({TestHost::button(1, true, 100, 100)});
        host_.then_nothing();
        host_.then({TestHost::button(1, false, 100, 100)});
        if (title) {
            title_tune_loop(four);
        } else {
            victory_tune_loop(four);
        }
        EXPECT_EQ(played(), (std::vector<long long>{0}));
        EXPECT_TRUE(host_.batches.empty()) << "the loop ended with the button still down";
        EXPECT_EQ(mouse_event->buttons, 0);
    }
}

}  // namespace
