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

// The mouse's part of the title tune belongs here, run as above once the game brings the mouse up
// at start-up: a click ends the tune when the string playing ends, as a key does; movement alone
// never ends it; a click during the animation is forgotten when the tune starts. Until then the
// tunes' stop tests see keys only, and the unit tests hold the loops to the mouse record.

}  // namespace
