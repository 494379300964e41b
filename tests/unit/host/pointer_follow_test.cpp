// The program's own moves of the pointer, as the window and the page follow them: each placing is
// told once, when the arrow shows; the page's buttons before the player's next move land on it.
#include "host/pointer_follow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MachineView view(uint32_t placements, bool visible, int x, int y) {
    MachineView m{};
    m.pointer_placements = placements;
    m.pointer.visible = visible;
    m.pointer.x = x;
    m.pointer.y = y;
    return m;
}

TEST(PointerFollowTest, EachPlacingIsToldOnceWhenTheArrowShows) {
    struct Step {
        MachineView m;
        bool told;
        int x, y;
    };
    // One follower takes these in order, so each step rests on the count the steps before it left.
    // The count going from 1 to 3 stands for two placings between two looks: they are told once,
    // with the latest place.
    const Step steps[] = {
        {view(0, true, 5, 5), false, 0, 0},       // nothing placed yet
        {view(1, false, 300, 100), false, 0, 0},  // placed while hidden: told when it shows
        {view(1, true, 300, 100), true, 300, 100},
        {view(1, true, 310, 100), false, 0, 0},  // the player moved it
        {view(3, true, 20, 40), true, 20, 40},
        {view(3, true, 20, 40), false, 0, 0},
    };
    PointerFollow follow;
    int i = 0;
    for (const Step& s : steps) {
        int x = -1, y = -1;
        EXPECT_EQ(follow.placed(s.m, &x, &y), s.told) << "step " << i;
        if (s.told) {
            EXPECT_EQ(x, s.x) << "step " << i;
            EXPECT_EQ(y, s.y) << "step " << i;
        }
        ++i;
    }
}

HostEvent move(int x, int y) {
    HostEvent e;
    e.kind = HostEvent::Kind::mouse_move;
    e.x = x;
    e.y = y;
    return e;
}

HostEvent button(bool down, int x, int y) {
    HostEvent e;
    e.kind = HostEvent::Kind::mouse_button;
    e.down = down;
    e.x = x;
    e.y = y;
    return e;
}

// Keeps one entry for each event, in order, also for a key: its place comes out as {0, 0}, which
// is how the last poll below shows it untouched.
std::vector<std::pair<int, int>> places(const std::vector<HostEvent>& events) {
    std::vector<std::pair<int, int>> out;
    for (const HostEvent& e : events)
        out.push_back({e.x, e.y});
    return out;
}

TEST(PointerFollowTest, PageButtonsBeforeThePlayersNextMoveLandOnThePlacedArrow) {
    struct Poll {
        const char* what;
        MachineView m;
        std::vector<HostEvent> events;
        std::vector<std::pair<int, int>> expected;
    };
    // The polls share one follower, so their order matters. Count 1 pins the buttons of the second
    // poll and, still unchanged, of the third; the move in the fourth ends the pin for the rest of
    // that list and for the fifth. In the sixth, the press at 30,30 goes to 50,60 while the
    // release after the move keeps 31,30. A key does not end a pin, so the last press lands on
    // 70,70.
    const std::vector<Poll> polls = {
        {"nothing placed", view(0, true, 5, 5), {button(true, 9, 9), button(false, 9, 9)}, {{9, 9}, {9, 9}}},
        {"a click without moving after a placing",
         view(1, true, 200, 80),
         {button(true, 9, 9), button(false, 9, 9)},
         {{200, 80}, {200, 80}}},
        {"still without moving", view(1, true, 200, 80), {button(true, 9, 9)}, {{200, 80}}},
        {"the player moves, then clicks",
         view(1, true, 200, 80),
         {move(12, 12), button(false, 12, 12)},
         {{12, 12}, {12, 12}}},
        {"after the move the player's place counts",
         view(1, true, 12, 12),
         {button(true, 30, 30)},
         {{30, 30}}},
        {"a new placing pins again",
         view(2, true, 50, 60),
         {button(true, 30, 30), move(31, 30), button(false, 31, 30)},
         {{50, 60}, {31, 30}, {31, 30}}},
        {"keys pass as they are",
         view(3, true, 70, 70),
         {HostEvent{HostEvent::Kind::key}, button(true, 1, 1)},
         {{0, 0}, {70, 70}}},
    };
    PointerFollow follow;
    for (const Poll& p : polls) {
        // pin_buttons rewrites places in the list it is given, so it gets a copy of the constant
        // one.
        std::vector<HostEvent> events = p.events;
        follow.pin_buttons(p.m, events);
        EXPECT_EQ(places(events), p.expected) << p.what;
    }
}

}  // namespace
