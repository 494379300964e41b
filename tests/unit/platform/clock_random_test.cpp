/*
 * Drives a simulated clock and a random number generator and checks what callers may count on.
 * Drawing charges, delay() and clock_advance_to() move the clock forward and a host hears of it,
 * while idleness also depends on drawing and random numbers that take no time. The tests work on
 * shared state (the clock, machine_options, the random sequence), and several need the clock at
 * zero when they begin.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/random.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/test_host.h"

namespace {

class ClockTest : public TessaroTest {
  protected:
    // The drawing of a 4 x 4 board's minimum scramble: 32 swaps of two captures and two puts of a
    // 160 x 84 tile.
    static double scramble_seconds() {
        // Taking the difference lets the helpers run one after another in a test without a reset.
        // The loops below charge 32 x 4 = 128 calls of 13440 pixels.
        const int64_t start = clock_us();
        for (int swap = 0; swap < 32; ++swap) {
            for (int op = 0; op < 4; ++op)
                clock_charge_draw(160 * 84);
        }
        return static_cast<double>(clock_us() - start) / 1e6;
    }

    // A GRF picture: an outline of single pixels, then thirty fills covering 640 x 339 together.
    static double picture_seconds(int outline_pixels) {
        const int64_t start = clock_us();
        for (int i = 0; i < outline_pixels; ++i)
            clock_charge_draw(1);
        // 640 x 339 / 30 is exactly 7232, so the thirty fills lose no pixel to integer division.
        for (int fill = 0; fill < 30; ++fill)
            clock_charge_draw(640 * 339 / 30);
        return static_cast<double>(clock_us() - start) / 1e6;
    }
};

TEST_F(ClockTest, DelayAdvancesByItsMilliseconds) {
    delay(0);
    EXPECT_EQ(clock_us(), 0);
    delay(250);
    delay(1);
    EXPECT_EQ(clock_ms(), 251);
    EXPECT_EQ(clock_us(), 251000);
}

TEST_F(ClockTest, OriginalSpeedIsCalibratedToAPcOfThePeriod) {
    EXPECT_GT(scramble_seconds(), 0.7);
    EXPECT_LT(scramble_seconds(), 1.3);
    for (int outline : {20000, 30000, 50000}) {
        // The lower limit is 0.6 s for the 20000-pixel outline and 1.0 s for the two longer ones.
        // An outline pixel is a call of its own, so these limits also bound the cost per call.
        EXPECT_GE(picture_seconds(outline), outline >= 30000 ? 1.0 : 0.6) << outline;
        EXPECT_LE(picture_seconds(outline), 2.0) << outline;
    }
}

TEST_F(ClockTest, CostGrowsWithPixelsAndEveryCallCosts) {
    const int64_t t0 = clock_us();
    clock_charge_draw(0);
    // Zero pixels leave the bare cost of a call, which the checks below use as their unit.
    const int64_t one_call = clock_us() - t0;
    EXPECT_GT(one_call, 0);
    clock_charge_draw(100000);
    const int64_t big_call = clock_us() - t0 - one_call;
    EXPECT_GT(big_call, one_call * 100);
    const int64_t before = clock_us();
    clock_charge_draw(-5);
    EXPECT_EQ(clock_us() - before, one_call) << "a negative count costs no more than an empty call";
    // A wrapped sum would show as a time at or before the earlier reading.
    clock_charge_draw(LONG_MAX);
    EXPECT_GT(clock_us(), before) << "an absurd count must not wrap the clock around";
    clock_advance_to(INT64_MAX);
    EXPECT_GT(clock_us(), before);
}

TEST_F(ClockTest, FastSpeedChargesNothing) {
    machine_options.speed = DrawSpeed::fast;
    EXPECT_EQ(scramble_seconds(), 0.0);
    EXPECT_EQ(picture_seconds(30000), 0.0);
    delay(10);
    EXPECT_EQ(clock_ms(), 10) << "delays still take their time";
}

TEST_F(ClockTest, HostHearsOfPassingTimeAboutOncePerMillisecond) {
    TestHost host;
    host_install(&host);
    for (int i = 0; i < 2000; ++i)
        clock_charge_draw(1);
    const int64_t elapsed_ms = clock_ms();
    // With hardly any time elapsed, a tolerance of one report either way would prove little.
    ASSERT_GT(elapsed_ms, 10);
    EXPECT_GE(host.time_reports, elapsed_ms - 1);
    EXPECT_LE(host.time_reports, elapsed_ms + 1);
    const int before = host.time_reports;
    delay(500);
    // One long delay makes one report, not 500.
    EXPECT_EQ(host.time_reports, before + 1);
}

TEST_F(ClockTest, IdleMeansNoTimeSinceTheLastPoll) {
    EXPECT_TRUE(clock_idle_since_last_poll());
    clock_charge_draw(10);
    EXPECT_FALSE(clock_idle_since_last_poll());
    clock_mark_poll();
    EXPECT_TRUE(clock_idle_since_last_poll());
    delay(1);
    EXPECT_FALSE(clock_idle_since_last_poll());
    machine_options.speed = DrawSpeed::fast;
    // Marking here clears the delay above, so the busy answer below comes from the drawing call
    // alone.
    clock_mark_poll();
    clock_charge_draw(100);
    EXPECT_FALSE(clock_idle_since_last_poll()) << "drawing keeps the game busy even when it costs nothing";
    clock_mark_poll();
    EXPECT_TRUE(clock_idle_since_last_poll());
    random_next();
    EXPECT_FALSE(clock_idle_since_last_poll()) << "a loop drawing random numbers is busy";
    clock_mark_poll();
    EXPECT_TRUE(clock_idle_since_last_poll());
}

TEST_F(ClockTest, AdvanceNeverGoesBack) {
    clock_advance_to(5000);
    EXPECT_EQ(clock_us(), 5000);
    // A target already passed is ignored; platform_reset() is what brings the clock back to zero.
    clock_advance_to(1000);
    EXPECT_EQ(clock_us(), 5000);
    platform_reset();
    EXPECT_EQ(clock_us(), 0);
}

TEST_F(ClockTest, RandomNumbersAreFifteenBitAndRepeatForASeed) {
    auto draw = [](int n) {
        std::vector<int> values;
        for (int i = 0; i < n; ++i)
            values.push_back(random_next());
        return values;
    };
    random_seed(42);
    const std::vector<int> first = draw(2000);
    random_seed(42);
    EXPECT_EQ(draw(2000), first);
    random_seed(43);
    EXPECT_NE(draw(2000), first);
    std::set<int> distinct(first.begin(), first.end());
    // 2000 even draws from 32768 values give about 1940 different ones, so 1500 leaves room for
    // chance.
    EXPECT_GT(distinct.size(), 1500u);
    for (int v : first) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 30000) << "all fifteen bits are used";
}

TEST_F(ClockTest, RandomizeUsesTheGivenSeed) {
    machine_options.has_seed = true;
    machine_options.seed = 1234;
    // The options must be set before this call, which then starts the same sequence as
    // random_seed(1234).
    randomize();
    const int a = random_next();
    const int b = random_next();
    random_seed(1234);
    EXPECT_EQ(random_next(), a);
    EXPECT_EQ(random_next(), b);
}

}  // namespace
