// kit_play on the speaker: every tone and silence at its emulated time, in the foreground and from
// the timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/host.h"
#include "platform/kit/kit.h"
#include "support/fixture.h"
#include "support/test_host.h"

namespace {

struct Change {
    int64_t t_ms;
    bool on;
    uint16_t divisor;
    bool operator==(const Change&) const = default;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << "{" << c.t_ms << " ms, " << (c.on ? "on" : "off") << ", " << c.divisor << "}";
}

// The kit's divisors of the pitches used here: C, D, E and A of octave 4 and A of octave 3.
constexpr uint16_t c4 = 1193280 / 523, d4 = 1193280 / 587, e4 = 1193280 / 659, a4 = 1193280 / 880,
                   a3 = 1193280 / 440;

class KitPlayTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        host_install(&host_);
    }

    // A fresh PC: power-on player state, clock 0, no change heard yet.
    void restart() {
        reset_everything();
        host_ = TestHost{};
        host_install(&host_);
    }

    // The speaker's changes so far, in whole milliseconds.
    std::vector<Change> changes() const {
        std::vector<Change> out;
        for (const SpeakerChange& c : host_.speaker_changes) {
            EXPECT_EQ(c.t_us % 1000, 0) << "every change falls on a whole millisecond";
            out.push_back({c.t_us / 1000, c.on, c.divisor});
        }
        return out;
    }

    TestHost host_;
};

TEST_F(KitPlayTest, ForegroundPlaysEveryPartAtItsTimeBeforeReturning) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<Change> changes;
        int64_t end_ms;
    };
    const Case cases[] = {
        // Tempo 120: an eighth is 25 hundredths, 21 sounding; a pause is silent throughout.
        {"notes and a pause",
         "T120MNC8P8D8",
         {{0, false, c4},
          {0, true, c4},
          {210, false, c4},
          {500, false, d4},
          {500, true, d4},
          {710, false, d4}},
         750},
        // Legato: the next tone starts when the last one stops.
        {"legato",
         "T120MLC8D8",
         {{0, false, c4},
          {0, true, c4},
          {250, false, c4},
          {250, false, d4},
          {250, true, d4},
          {500, false, d4}},
         500},
        // At tempo 255 a sixty-fourth lasts one hundredth and sounds for none: nothing sounds.
        {"a note too short to sound", "T255MNC64", {}, 10},
        {"a string of settings", "O4T160MS", {}, 0},
        {"the same pitch again keeps the divisor",
         "T120MNA8A8",
         {{0, false, a4}, {0, true, a4}, {210, false, a4}, {250, true, a4}, {460, false, a4}},
         500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        EXPECT_EQ(kit_play(c.text), 0);
        EXPECT_EQ(changes(), c.changes);
        EXPECT_EQ(clock_us(), c.end_ms * 1000);
        EXPECT_FALSE(speaker_state().on);
    }
}

TEST_F(KitPlayTest, StateLastsFromStringToStringUntilThePcIsReset) {
    EXPECT_EQ(kit_play("O3T240MN"), 0);
    EXPECT_EQ(kit_play("A4"), 0);  // tempo 240: a quarter is 25 hundredths
    EXPECT_EQ(changes().front().divisor, a3);
    EXPECT_EQ(clock_us(), 250'000);
    restart();
    EXPECT_EQ(kit_play("A4"), 0);  // octave 4 and tempo 120 again
    EXPECT_EQ(changes().front().divisor, a4);
    EXPECT_EQ(clock_us(), 500'000);
}

TEST_F(KitPlayTest, RefusedStringPlaysNothingAndChangesNothing) {
    const std::string too_long = "O1" + std::string(130, 'X');
    const std::string too_many = "O1" + std::string(129, 'P');
    for (const std::string& text : {too_long, too_many}) {
        EXPECT_NE(kit_play(text.c_str()), 0);
        EXPECT_TRUE(changes().empty());
        EXPECT_EQ(clock_us(), 0);
    }
    EXPECT_NE(kit_play(nullptr), 0);
    EXPECT_EQ(kit_play("T120MNA8"), 0);
    EXPECT_EQ(changes().front().divisor, a4) << "still octave 4";
}

TEST_F(KitPlayTest, BackgroundPlaysFromTheTimerAndTheNextStringWaitsForIt) {
    EXPECT_EQ(kit_play("T120MBMNC8D8"), 0);
    EXPECT_EQ(clock_us(), 0) << "MB returns at once";
    EXPECT_TRUE(speaker_state().on);
    // Drawing, delays and waits all carry the timer; every change lands at its own time.
    delay(100);
    clock_charge_draw(0);
    delay(300);
    EXPECT_EQ(changes(),
              (std::vector<Change>{
                  {0, false, c4}, {0, true, c4}, {210, false, c4}, {250, false, d4}, {250, true, d4}}));
    // The next string waits for the list to end at 500 ms, then plays from the timer as well.
    EXPECT_EQ(kit_play("E8"), 0);
    EXPECT_EQ(clock_us(), 500'000);
    clock_advance_to(2'000'000);
    const std::vector<Change> expected = {{0, false, c4},   {0, true, c4},   {210, false, c4},
                                          {250, false, d4}, {250, true, d4}, {460, false, d4},
                                          {500, false, e4}, {500, true, e4}, {710, false, e4}};
    EXPECT_EQ(changes(), expected);
    // Back in the foreground, the string plays before kit_play returns.
    EXPECT_EQ(kit_play("MFC8"), 0);
    EXPECT_EQ(clock_us(), 2'250'000);
    EXPECT_FALSE(speaker_state().on);
}

}  // namespace
