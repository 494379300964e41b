// The title tune as the speaker records it, and how a key ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/tune_recording.h"

namespace {

const std::string credit = "TESSARO PICTURE PUZZLE";

// The first status shown after the title: the credit line of picture choice.
const TraceRecord* first_credit(const RunResult& run) {
    for (const TraceRecord* status : run.events("status")) {
        if (status->str("text") == credit) return status;
    }
    return nullptr;
}

TEST(SoundE2e, TitleTuneIsRecordedToTheSampleAndPictureChoiceFollowsHalfASecondLater) {
    RunOptions options;
    options.args = {"--wav", "title.wav"};
    options.script = "wait 80000\nquit\n";
    const RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 1) << run.err;
    const auto plays = run.events("play");
    ASSERT_EQ(plays.size(), 120u);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i]->str("tune"), "title");
        EXPECT_EQ(plays[i]->num("index"), static_cast<long long>(i));
    }
    const RecordedTunes recorded = expect_recorded_tunes(run, "title.wav");
    EXPECT_TRUE(recorded.ok);
    // About 72 seconds of music, then the 500 ms pause.
    const int64_t length_ms = recorded.end_us / 1000 - plays.front()->t;
    EXPECT_GT(length_ms, 70'000);
    EXPECT_LT(length_ms, 74'000);
    const TraceRecord* after = first_credit(run);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->t, (recorded.end_us + 500'000) / 1000);
}

TEST(SoundE2e, KeyDuringAStringEndsTheTitleTuneWhenThatStringEnds) {
    RunOptions options;
    options.args = {"--wav", "title.wav"};
    // The key comes at the first stop test after 3 seconds: that is after the string playing then.
    options.script = "wait 3000\nkey Space\nquit\n";
    const RunResult run = run_tessaro(options);
    EXPECT_EQ(run.status, 1) << run.err;
    const auto plays = run.events("play");
    ASSERT_GE(plays.size(), 2u);
    const RecordedTunes recorded = expect_recorded_tunes(run, "title.wav");
    EXPECT_TRUE(recorded.ok);
    const long long key_at = plays.front()->t + 3000;
    EXPECT_LT(plays.back()->t, key_at) << "the string playing at the key was the last one";
    EXPECT_GE(recorded.end_us / 1000, key_at);
    const TraceRecord* after = first_credit(run);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->t, (recorded.end_us + 500'000) / 1000);
}

}  // namespace
