/*
 * Checks how keys and mouse events get from an installed host, or straight from keyboard_push, to
 * the DOS, BIOS and mouse driver calls. A waiting DOS call polls the host when nothing is pending;
 * keys go into a small ring and mouse events are handed to the driver one a poll. The DOS and BIOS
 * readers share that ring, and a half-read extended key is remembered between calls. The tests set
 * this global state up through the fixture and see mouse reports through a handler that logs its
 * condition bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/platform.h"
#include "platform/poll.h"
#include "platform/services/console.h"
#include "platform/services/keyboard_services.h"
#include "support/fixture.h"
#include "support/test_host.h"

namespace {

// Global because the driver calls a plain function, which has no fixture to write to; SetUp
// empties it so that no test sees another's reports.
std::vector<uint16_t> handler_calls;

void record_condition(uint16_t condition, uint16_t, uint16_t, uint16_t) {
    handler_calls.push_back(condition);
}

class KeyboardPollTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        handler_calls.clear();
    }

    // The zeroed registers reset the driver first, then function 12 installs the handler. The mask
    // picks the reported conditions: 0xFE leaves out bit 0, movement, and 0xFF lets it through.
    void install_mouse_handler(uint16_t mask) {
        MouseRegs reset;
        int33(reset);
        MouseRegs handler;
        handler.ax = 12;
        handler.cx = mask;
        handler.handler = record_condition;
        int33(handler);
    }

    TestHost host_;
};

TEST_F(KeyboardPollTest, BufferHoldsFifteenKeysInOrder) {
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(keyboard_push(static_cast<uint8_t>('a' + i), 0x10)) << i;
    // The refused push must leave the fifteen earlier keys untouched, as the loop below reads them
    // all back. The BIOS word has the scan code in the high byte, so 'a' with scan 0x10 reads as
    // 0x1061.
    EXPECT_FALSE(keyboard_push('z', 0x2C)) << "the sixteenth key is lost";
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(bios_read_key(), 0x1000 | ('a' + i));
    EXPECT_TRUE(keyboard_empty());
    // The ring wraps around and keeps working.
    for (int round = 0; round < 40; ++round) {
        // Forty keys, one at a time, are more than the buffer holds, so its positions must wrap.
        // Characters start at 1 because a 0 would mark an extended key.
        ASSERT_TRUE(keyboard_push(static_cast<uint8_t>(1 + round), 1));
        ASSERT_EQ(dos_read_key(), 1 + round);
    }
}

TEST_F(KeyboardPollTest, ExtendedKeyReadsAsZeroThenScanCode) {
    keyboard_push(0, 0x48);
    keyboard_push('x', 0x2D);
    EXPECT_EQ(dos_read_key(), 0);
    EXPECT_EQ(dos_key_waiting(), 1) << "the scan code is still to come";
    EXPECT_EQ(dos_read_key(), 0x48);
    EXPECT_EQ(dos_read_key(), 'x');
    keyboard_push(0, 0x3B);
    EXPECT_EQ(bios_read_key(), 0x3B00) << "the BIOS gives the whole key at once";
}

// The DOS read hands out the 0 but leaves the key in the buffer until its scan code is taken. When
// the BIOS removes that key, the owed scan code must go with it, or the next DOS read would return
// a scan code instead of 'q'.
TEST_F(KeyboardPollTest, BiosFlushAfterTheLeadingZeroDropsTheScanCode) {
    keyboard_push(0, 0x4D);
    keyboard_push('q', 0x10);
    EXPECT_EQ(dos_read_key(), 0);
    EXPECT_EQ(bios_key_waiting(), 1) << "the scan code still sits in the buffer";
    EXPECT_EQ(bios_read_key(), 0x4D00);
    EXPECT_EQ(dos_read_key(), 'q') << "the next reader gets the next key, not the scan code";
}

TEST_F(KeyboardPollTest, WithoutHostAWaitingPollEndsTheInput) {
    EXPECT_EQ(bios_key_waiting(), 0) << "the BIOS status never polls";
    EXPECT_THROW(dos_key_waiting(), InputEnded);
    EXPECT_THROW(dos_read_key(), InputEnded);
    EXPECT_THROW(bios_read_key(), InputEnded);
    EXPECT_THROW(dos_idle(), InputEnded);
    keyboard_push('k', 0x25);
    EXPECT_EQ(dos_key_waiting(), 1) << "a key in the buffer needs no host";
}

// The first wait fetches both keys in one poll, and the flag is true as no time has passed. The
// second poll follows without a delay, so true again; delay(5) before the third makes it false.
TEST_F(KeyboardPollTest, HostIsAskedOnlyWhenNothingIsPendingAndHearsWhetherTimePassed) {
    host_install(&host_);
    host_.batches = {{TestHost::key('a', 0x1E), TestHost::key('b', 0x30)}, {}, {}};
    EXPECT_EQ(dos_key_waiting(), 1);
    EXPECT_EQ(dos_key_waiting(), 1);
    EXPECT_EQ(dos_read_key(), 'a');
    EXPECT_EQ(dos_read_key(), 'b');
    EXPECT_EQ(host_.idle_flags.size(), 1u) << "keys in the buffer need no host poll";
    EXPECT_EQ(dos_key_waiting(), 0);
    delay(5);
    EXPECT_EQ(dos_key_waiting(), 0);
    EXPECT_EQ(host_.idle_flags, (std::vector<bool>{true, true, false}));
}

// A BIOS status call that polled could fetch new input and throw away keys the player had just
// typed, or end the input here.
TEST_F(KeyboardPollTest, BufferFlushLoopNeverPolls) {
    host_install(&host_);
    keyboard_push('1', 2);
    keyboard_push('2', 3);
    while (bios_key_waiting())
        bios_read_key();
    EXPECT_TRUE(host_.idle_flags.empty());
}

TEST_F(KeyboardPollTest, EachMouseEventReachesTheDriverInAPollOfItsOwn) {
    install_mouse_handler(0xFE);
    host_install(&host_);
    // One host poll delivers all four events; the platform holds the rest back, so the program can
    // react to a press before its release arrives. Button 0 reports 0x02 and 0x04, button 1
    // reports 0x08 and 0x10.
    host_.batches = {{TestHost::button(0, true, 100, 50), TestHost::button(0, false, 100, 50),
                      TestHost::button(1, true, 100, 50), TestHost::button(1, false, 100, 50)}};
    std::vector<std::vector<uint16_t>> per_poll;
    for (int i = 0; i < 4; ++i) {
        handler_calls.clear();
        dos_idle();
        per_poll.push_back(handler_calls);
    }
    EXPECT_EQ(per_poll, (std::vector<std::vector<uint16_t>>{{0x02}, {0x04}, {0x08}, {0x10}}));
    EXPECT_EQ(host_.idle_flags.size(), 1u);
    int x = 0;
    int y = 0;
    mouse_pointer_position(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

// The button event carries its own position, so one poll makes two reports: movement, 0x01, then
// the press, 0x02.
TEST_F(KeyboardPollTest, ButtonAtANewPlaceMovesThePointerFirst) {
    install_mouse_handler(0xFF);
    host_install(&host_);
    host_.batches = {{TestHost::button(0, true, 30, 40)}};
    dos_idle();
    EXPECT_EQ(handler_calls, (std::vector<uint16_t>{0x01, 0x02}));
}

// Unlike the key calls, dos_idle does not stop at a buffered key; it fetches the press and leaves
// 'q' for its reader.
TEST_F(KeyboardPollTest, MouseWaitReachesTheHostEvenWithKeysWaiting) {
    install_mouse_handler(0xFE);
    host_install(&host_);
    keyboard_push('q', 0x10);
    host_.batches = {{TestHost::button(2, true, 0, 0)}};
    dos_idle();
    EXPECT_EQ(handler_calls, (std::vector<uint16_t>{0x20}));
    EXPECT_EQ(bios_read_key(), 0x1000 | 'q');
}

// The poll that delivers the press also moves 'z' into the buffer, past the release still queued
// behind it. The release comes out at the next dos_idle.
TEST_F(KeyboardPollTest, KeysArrivingWhileMouseEventsWaitAreKept) {
    install_mouse_handler(0xFE);
    host_install(&host_);
    host_.batches = {
        {TestHost::button(0, true, 0, 0), TestHost::key('z', 0x2C), TestHost::button(0, false, 0, 0)}};
    EXPECT_EQ(dos_key_waiting(), 1);
    EXPECT_EQ(handler_calls, (std::vector<uint16_t>{0x02}));
    EXPECT_EQ(dos_read_key(), 'z');
    dos_idle();
    EXPECT_EQ(handler_calls, (std::vector<uint16_t>{0x02, 0x04}));
}

TEST_F(KeyboardPollTest, QuitFromTheHostEndsTheProgram) {
    host_install(&host_);
    host_.batches = {{TestHost::quit()}};
    EXPECT_THROW(dos_read_key(), HostQuit);
}

TEST_F(KeyboardPollTest, ResetForgetsKeysAndPendingEvents) {
    install_mouse_handler(0xFE);
    host_install(&host_);
    host_.batches = {{TestHost::button(0, true, 0, 0), TestHost::button(0, false, 0, 0)}};
    dos_idle();
    // Reading only the leading 0 leaves scan code 0x50 owed, while the button release from the
    // batch is still queued. With the host gone after the reset, either leftover would make its
    // call return instead of throwing.
    keyboard_push(0, 0x50);
    dos_read_key();
    platform_reset();
    EXPECT_EQ(installed_host(), nullptr);
    EXPECT_EQ(bios_key_waiting(), 0);
    EXPECT_THROW(dos_read_key(), InputEnded) << "neither a key nor an owed scan code survives";
    EXPECT_THROW(dos_idle(), InputEnded) << "no pending mouse event survives";
}

}  // namespace
