// Buttons pressed or released together reach the game in one report, left and right as the middle
// button; a button alone reaches it once no partner can come any more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/button_chord.h"

namespace {

struct Change {
    int button;
    bool down;
    uint32_t at_ms;
};

struct ChordCase {
    const char* name;
    std::vector<Change> changes;
    std::vector<bool> together;  // as marked, one per change
};

HostEvent button_event(const Change& change) {
    HostEvent event;
    event.kind = HostEvent::Kind::mouse_button;
    event.button = change.button;
    event.down = change.down;
    return event;
}

TEST(ButtonChordTest, ASecondButtonWithinAPacketTimeIsMarkedTogether) {
    const uint32_t w = ButtonChord::window_ms;
    const ChordCase cases[] = {
        {"left_and_right_pressed_at_once", {{0, true, 100}, {1, true, 105}}, {false, true}},
        {"released_at_once_too",
         {{0, true, 100}, {1, true, 105}, {0, false, 300}, {1, false, 301}},
         {false, true, false, true}},
        {"too_far_apart", {{0, true, 100}, {1, true, 100 + w}}, {false, false}},
        {"one_pressed_one_released", {{0, true, 100}, {1, false, 101}}, {false, false}},
        {"the_same_button_again", {{0, true, 100}, {0, false, 101}}, {false, false}},
        {"a_third_joins_no_pair", {{0, true, 100}, {1, true, 101}, {2, true, 102}}, {false, true, false}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonChord chord;
        std::vector<bool> marked;
        for (const Change& change : c.changes) {
            HostEvent event = button_event(change);
            chord.mark(event, change.at_ms);
            marked.push_back(event.together);
        }
        EXPECT_EQ(marked, c.together);
    }
}

TEST(ButtonChordTest, TheLatestChangeWaitsForItsPartnerThenGoesOut) {
    ButtonChord chord;
    HostEvent move;
    move.kind = HostEvent::Kind::mouse_move;
    HostEvent left = button_event({0, true, 100});
    chord.mark(left, 100);
    // Held with the move that came after it, until the window has passed.
    std::vector<HostEvent> out = chord.ready({move, left, move}, 101);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEvent::Kind::mouse_move);
    EXPECT_EQ(chord.due_in_ms(101), static_cast<int>(ButtonChord::window_ms) - 1);

    // The partner comes: left and right together go out at once as the middle button.
    HostEvent right = button_event({1, true, 110});
    chord.mark(right, 110);
    out = chord.ready({right}, 111);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].button, 2);
    EXPECT_TRUE(out[0].down);
    EXPECT_EQ(out[1].kind, HostEvent::Kind::mouse_move);
    EXPECT_EQ(chord.due_in_ms(111), -1);

    // The first release, once no partner can come any more, is the middle release.
    HostEvent up = button_event({0, false, 500});
    chord.mark(up, 500);
    EXPECT_TRUE(chord.ready({up}, 500).empty());
    EXPECT_TRUE(chord.ready({}, 500 + ButtonChord::window_ms - 1).empty());
    out = chord.ready({}, 500 + ButtonChord::window_ms);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].button, 2);
    EXPECT_FALSE(out[0].down);
    EXPECT_EQ(chord.due_in_ms(600), -1);

    // The other button's release belongs to the same middle click: nothing reaches the game.
    HostEvent right_up = button_event({1, false, 700});
    chord.mark(right_up, 700);
    EXPECT_TRUE(chord.ready({right_up}, 700 + ButtonChord::window_ms).empty());
}

// What reaches the game from a sequence of button changes, each sent to the host at its time.
TEST(ButtonChordTest, LeftAndRightTogetherAreTheMiddleButtonOtherPairsStayAsTheyAre) {
    struct Out {
        int button;
        bool down;
        bool together;
        bool operator==(const Out&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::vector<Out> reaches;
    };
    const Case cases[] = {
        {"left_and_right_clicked_together",
         {{0, true, 100}, {1, true, 105}, {1, false, 300}, {0, false, 310}},
         {{2, true, false}, {2, false, false}}},
        {"released_far_apart",
         {{1, true, 100}, {0, true, 101}, {0, false, 300}, {1, false, 900}},
         {{2, true, false}, {2, false, false}}},
        {"pressed_far_apart",
         {{0, true, 100}, {1, true, 200}, {0, false, 300}, {1, false, 400}},
         {{0, true, false}, {1, true, false}, {0, false, false}, {1, false, false}}},
        {"left_and_middle_stay_one_report",
         {{0, true, 100}, {2, true, 105}},
         {{0, true, false}, {2, true, true}}},
        {"a_click_after_the_chord_is_itself",
         {{0, true, 100}, {1, true, 101}, {0, false, 200}, {1, false, 201}, {0, true, 400}, {0, false, 500}},
         {{2, true, false}, {2, false, false}, {0, true, false}, {0, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonChord chord;
        std::vector<Out> reached;
        auto take = [&](const std::vector<HostEvent>& events) {
            for (const HostEvent& e : events)
                reached.push_back({e.button, e.down, e.together});
        };
        for (const Change& change : c.changes) {
            take(chord.ready({}, change.at_ms));  // what fell due before this change
            HostEvent event = button_event(change);
            chord.mark(event, change.at_ms);
            take(chord.ready({event}, change.at_ms));
        }
        take(chord.ready({}, c.changes.back().at_ms + ButtonChord::window_ms));
        EXPECT_EQ(reached, c.reaches);
    }
}

}  // namespace
