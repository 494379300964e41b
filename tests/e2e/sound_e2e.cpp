// The title tune as the speaker records it, and how a key ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/tune_recording.h"

namespace {

const std::string credit = "TESSARO PICTURE PUZZLE";

// A headless run of the title with its recording.
RunResult title_run(const std::string& script) {
    RunOptions options;
    options.args = {"--wav", "title.wav"};
    options.script = script;
    RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 1) << run.err;
    return run;
}

// Picture choice begins 500 ms after the tune's last string ends.
void expect_picture_choice_after_the_pause(const RunResult& run, const RecordedTunes& recorded) {
    for (const TraceRecord* status : run.events("status")) {
        if (status->str("text") != credit) continue;
        EXPECT_EQ(status->t, (recorded.end_us + 500'000) / 1000);
        return;
    }
    ADD_FAILURE() << "picture choice never came";
}

TEST(SoundE2e, TitleTuneIsRecordedToTheSampleAndPictureChoiceFollowsHalfASecondLater) {
    const RunResult run = title_run("wait 80000\nquit\n");
    const auto plays = run.events("play");
    ASSERT_EQ(plays.size(), 120u);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i]->str("tune"), "title");
        EXPECT_EQ(plays[i]->num("index"), static_cast<long long>(i));
    }
    const RecordedTunes recorded = expect_recorded_tunes(run, "title.wav");
    EXPECT_TRUE(recorded.ok);
    // About 72 seconds of music.
    const int64_t length_ms = recorded.end_us / 1000 - plays.front()->t;
    EXPECT_GT(length_ms, 70'000);
    EXPECT_LT(length_ms, 74'000);
    expect_picture_choice_after_the_pause(run, recorded);
}

TEST(SoundE2e, KeyDuringAStringEndsTheTitleTuneWhenThatStringEnds) {
    // The key comes at the first stop test after 3 seconds: that is after the string playing then.
    const RunResult run = title_run("wait 3000\nkey Space\nquit\n");
    const auto plays = run.events("play");
    ASSERT_GE(plays.size(), 2u);
    const RecordedTunes recorded = expect_recorded_tunes(run, "title.wav");
    EXPECT_TRUE(recorded.ok);
    const long long key_at = plays.front()->t + 3000;
    EXPECT_LT(plays.back()->t, key_at) << "the string playing at the key was the last one";
    EXPECT_GE(recorded.end_us / 1000, key_at);
    expect_picture_choice_after_the_pause(run, recorded);
}

// With the mouse brought up at start-up, a click ends the tune when the string playing ends, as a
// key does, and is taken whole: the picture list after it takes the next click as its own.
// Movement alone never ends the tune. (A click during the title's animation is cleared when the
// tune starts; the unit tests of the loops hold that.)
RunResult mouse_title_run(const std::string& script) {
    RunOptions options;
    options.mouse = true;
    options.args = {"--wav", "title.wav"};
    options.script = script;
    RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 1) << run.err;
    return run;
}

TEST(SoundE2e, ClickDuringAStringEndsTheTitleTuneWhenThatStringEndsAndIsTakenWhole) {
    // The list's rows start at y 82 on 640 x 350: y 146 is row 6, y 100 row 1.
    const RunResult run = mouse_title_run("wait 3000\nclick left 320 100\nclick left 320 146\nquit\n");
    const auto plays = run.events("play");
    ASSERT_GE(plays.size(), 2u);
    const RecordedTunes recorded = expect_recorded_tunes(run, "title.wav");
    EXPECT_TRUE(recorded.ok);
    const long long click_at = plays.front()->t + 3000;
    EXPECT_LT(plays.back()->t, click_at) << "the string playing at the click was the last one";
    EXPECT_GE(recorded.end_us / 1000, click_at);
    expect_picture_choice_after_the_pause(run, recorded);
    const TraceRecord* chosen = run.first("menu_result");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->num("result"), 6) << "the release of the click that ended the tune chose in the list";
}

TEST(SoundE2e, MovementAloneNeverEndsTheTitleTune) {
    const RunResult run = mouse_title_run("wait 3000\nmouse 200 50\nmouse 300 60\nwait 80000\nquit\n");
    EXPECT_EQ(run.events("play").size(), 120u);
}

}  // namespace
