// The pieces hosts are made of: the pacer the desktop and the web host share, and a wrapper around
// any host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host_wrapper.h"
#include "host/pacer.h"
#include "support/test_host.h"

namespace {

struct PaceCase {
    const char* name;
    int64_t start_wall_us, start_emulated_us;
    int64_t wall_us, emulated_us;
    int64_t lead_us;
    bool ahead;
};

TEST(PacerTest, TheEmulatedClockFollowsTheWallClockFromItsStart) {
    const PaceCase cases[] = {
        {"in step", 1'000, 0, 5'000, 4'000, 0, false},
        {"started late in emulated time", 1'000, 70'000, 2'000, 71'000, 0, false},
        {"ahead by the threshold", 0, 0, 10'000, 12'000, 2'000, false},
        {"ahead beyond it", 0, 0, 10'000, 12'001, 2'001, true},
        {"behind", 0, 500, 50'000, 20'000, -30'500, false},
    };
    for (const PaceCase& c : cases) {
        const Pacer pacer(c.start_wall_us, c.start_emulated_us);
        EXPECT_EQ(pacer.emulated_at(c.start_wall_us), c.start_emulated_us) << c.name;
        EXPECT_EQ(pacer.lead_us(c.emulated_us, c.wall_us), c.lead_us) << c.name;
        EXPECT_EQ(pacer.ahead(c.emulated_us, c.wall_us), c.ahead) << c.name;
    }
}

// The window's opening counts as time the PC ran only up to a limit, and not at all when the
// program's start is not known (a host made by a test, say).
TEST(PacerTest, TheOpeningCountsAsTimeThePcRanUpToALimit) {
    struct Case {
        const char* name;
        int64_t program_started_us, now_us, credit_us;
    };
    const Case cases[] = {
        {"a quick opening", 1'000'000, 1'015'000, 15'000},
        {"a slow opening", 1'000'000, 1'900'000, most_opening_credit_us},
        {"a start not known", 0, 1'015'000, 0},
        {"a clock that stepped back", 1'000'000, 999'000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opening_credit_us(c.program_started_us, c.now_us), c.credit_us) << c.name;
}

// Answers every poll with a key of its own and counts the DOS text that passed it.
class KeyWrapper : public HostWrapper {
  public:
    using HostWrapper::HostWrapper;
    HostInput poll(const MachineView&) override { return HostInput{{HostEvent::key_press('k', 0)}, 0}; }
    void dos_text(const char* text) override {
        seen.emplace_back(text);
        HostWrapper::dos_text(text);
    }
    std::vector<std::string> seen;
};

class ResultHost : public TestHost {
  public:
    void dos_text(const char* text) override { texts.emplace_back(text); }
    void run_ended(int status) override { ended = status; }
    PrintDelivery page_printed(int port, const PrinterPage&) override {
        PrintDelivery delivery;
        delivery.kind = PrintDelivery::Kind::page_file;
        delivery.where = "page of port " + std::to_string(port);
        delivery.pages = 1;
        return delivery;
    }
    std::vector<std::string> texts;
    int ended = -1;
};

TEST(HostWrapperTest, WhatTheWrapperLeavesAloneReachesTheHostInside) {
    auto inner = std::make_unique<ResultHost>();
    ResultHost& host = *inner;
    host.then_key('i');
    KeyWrapper wrapper(std::move(inner));
    const MachineView view{};
    const HostInput input = wrapper.poll(view);
    ASSERT_EQ(input.events.size(), 1u);
    EXPECT_EQ(input.events[0].character, 'k');
    EXPECT_EQ(host.polls, 0) << "the wrapper answered the poll itself";

    wrapper.time_passed(view);
    wrapper.speaker_changed(12, true, 1193);
    wrapper.dos_text("GRAPHICS ERROR");
    const PrintDelivery delivery = wrapper.page_printed(1, PrinterPage{});
    wrapper.run_ended(4);
    EXPECT_EQ(host.time_reports, 1);
    EXPECT_EQ(host.speaker_changes, (std::vector<SpeakerChange>{{12, true, 1193}}));
    EXPECT_EQ(wrapper.seen, (std::vector<std::string>{"GRAPHICS ERROR"}));
    EXPECT_EQ(host.texts, (std::vector<std::string>{"GRAPHICS ERROR"}));
    EXPECT_EQ(delivery.where, "page of port 1");
    EXPECT_EQ(host.ended, 4);
}

}  // namespace
