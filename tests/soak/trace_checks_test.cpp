// The soak's trace checks against traces made by hand: a sound game passes, and each fault the
// checks are there for is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soak/trace_checks.h"
#include "support/fixture.h"
#include "support/trace_reader.h"

namespace {

// A 3 x 3 puzzle (KID'S) scrambled with slots 0 and 1 swapped, solved by selecting both: two
// select actions, no peek, so the score is (27 - 2) x 2.
const std::vector<std::string> picture = {R"({"ev":"picture","t":1,"path":"TESSARO.GRF","kind":"grf"})"};
// Coming after a picture, this board starts the puzzle. Only slots 0 and 1 are out of place, so
// one swap completes it.
const std::string scrambled =
    R"({"ev":"board","t":2,"cols":3,"rows":3,"tile_w":213,"tile_h":112,"home":[0,1,2,3,4,5,6,7,8],"piece":[1,0,2,3,4,5,6,7,8]})";
// The same lists as the scrambled board. As no picture comes between them, it is taken as a peek:
// one more view and no violation.
const std::string peek_unchanged =
    R"({"ev":"board","t":3,"cols":3,"rows":3,"tile_w":213,"tile_h":112,"home":[0,1,2,3,4,5,6,7,8],"piece":[1,0,2,3,4,5,6,7,8]})";
// Selects slot 0. Pending 1 marks the first of a pair, so moves become 1 while no piece changes
// place.
const std::string first_select = R"({"ev":"select","t":4,"col":0,"row":0,"pending":1})";
// Selects slot 1 and swaps it with slot 0, which puts every piece home and makes a grade due.
// Moves become 2, and none are taken back because the two slots differ.
const std::string second_select = R"({"ev":"select","t":5,"col":1,"row":0,"pending":0})";
// Two selects show as one move. The score of 50 is well above 0.85 x 9 = 7.65, hence the top
// grade.
const std::string grade_a_plus =
    R"({"ev":"grade","t":6,"moves":1,"views":0,"score":50,"grade":"A+ ","line":"YOUR GRADE IS :A+ "})";
// The view comes off before the doubling: (27 - 2 - 1) x 2 = 48, two points less than without the
// peek.
const std::string grade_after_peek =
    R"({"ev":"grade","t":6,"moves":1,"views":1,"score":48,"grade":"A+ ","line":"YOUR GRADE IS :A+ "})";

// After a picture drawn during play this record resumes the puzzle; without one it only adds to
// the print counts. The checks never compare times, so lines can be reused in any order.
const std::string print_done =
    R"({"ev":"print","t":5,"port":1,"bands":44,"bytes":28336,"cancelled":0,"dest":"tessaro-page-001.png"})";
// The first item must equal the label in the checks to the last space, or the results below would
// change nothing.
const std::string input_menu = R"({"ev":"menu","t":1,"items":["  KEYBOARD  ","  MOUSE"],"selection":0})";
const std::string chose_keyboard = R"({"ev":"menu_result","t":1,"result":0})";
// Has an effect only with a driver: where none is installed the keyboard stays in use, and a mouse
// prompt after this is a fault.
const std::string chose_mouse = R"({"ev":"menu_result","t":1,"result":1})";
const std::string keyboard_start = R"({"ev":"status","t":1,"text":"PRESS ANY KEY TO START, ESC TO CANCEL"})";
const std::string mouse_start = R"({"ev":"status","t":1,"text":"LEFT BUTTON TO START, RIGHT TO CANCEL"})";
// Recognised by its ending alone; the checks do not compare the counts before the colon with the
// grade.
const std::string grade_prompt_by_key =
    R"({"ev":"status","t":7,"text":"MOVES=  1 / VIEWS= 0:PRESS ANY KEY"})";
const std::string grade_prompt_by_button =
    R"({"ev":"status","t":7,"text":"MOVES=  1 / VIEWS= 0:PRESS ANY BUTTON"})";

// Flattens the parts in order, so that a case can mix a shared sequence such as picture with
// single lines.
std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

struct TraceCase {
    const char* name;
    std::vector<std::string> lines;
    const char* violation;         // a part of the first violation reported; nullptr: none
    bool mouse_installed = false;  // the game found a mouse driver
};

// Built when the program starts from the strings above, which must therefore be defined earlier in
// this file. An entry without a violation needs exactly one grade, as the test expects that count.
// In print_during_play_goes_on, the first select leaves slot 0 pending with 1 move, the second
// picture suspends play, and print_done restores it; the second select then makes 2 moves and the
// score is 50. In board_changed_across_a_print the print has withdrawn the new puzzle, so the
// board after it counts as a peek and its moved pieces are reported.
const TraceCase trace_cases[] = {
    {"sound_game", joined({picture, {scrambled, first_select, second_select, grade_a_plus}}), nullptr},
    {"sound_game_with_a_peek",
     joined({picture, {scrambled, peek_unchanged, first_select, second_select, grade_after_peek}}), nullptr},
    {"pieces_lost",
     joined(
         {picture,
          {R"({"ev":"board","t":2,"cols":3,"rows":3,"tile_w":213,"tile_h":112,"home":[0,1,2,3,4,5,6,7,8],"piece":[1,1,2,3,4,5,6,7,8]})"}}),
     "no rearrangement"},
    {"list_of_the_wrong_size",
     joined(
         {picture,
          {R"({"ev":"board","t":2,"cols":3,"rows":3,"tile_w":213,"tile_h":112,"home":[0,1,2,3],"piece":[1,0,2,3]})"}}),
     "cols x rows"},
    {"peek_changes_the_board",
     joined(
         {picture,
          {scrambled,
           R"({"ev":"board","t":3,"cols":3,"rows":3,"tile_w":213,"tile_h":112,"home":[0,1,2,3,4,5,6,7,8],"piece":[0,1,2,3,4,5,6,7,8]})"}}),
     "the peek changed the board"},
    {"grade_before_the_board_is_complete", joined({picture, {scrambled, first_select, grade_a_plus}}),
     "not complete"},
    {"no_grade_after_the_board_is_complete",
     joined({picture, {scrambled, first_select, second_select, first_select}}), "no grade followed"},
    {"score_without_the_kids_doubling",
     joined(
         {picture,
          {scrambled, first_select, second_select,
           R"({"ev":"grade","t":6,"moves":1,"views":0,"score":25,"grade":"A+ ","line":"YOUR GRADE IS :A+ "})"}}),
     "expected moves 1, views 0, score 50"},
    {"peek_left_out_of_the_score",
     joined({picture, {scrambled, peek_unchanged, first_select, second_select, grade_a_plus}}),
     "expected moves 1, views 1, score 48"},
    {"second_selection_without_a_first", joined({picture, {scrambled, second_select}}), "without a first"},
    {"select_off_the_board",
     joined({picture, {scrambled, R"({"ev":"select","t":4,"col":3,"row":0,"pending":1})"}}), "off the board"},
    {"fatal_end", joined({picture, {R"({"ev":"fatal","t":2,"message":"GRF INPUT FILE ERROR"})"}}),
     "GRF INPUT FILE ERROR"},
    // A print during play draws the picture and then gives the puzzle back, selection and all.
    {"print_during_play_goes_on",
     joined({picture, {scrambled, first_select}, picture, {print_done, second_select, grade_a_plus}}),
     nullptr},
    // A picture chosen during play is a new puzzle: the old one's pending selection is gone.
    {"picture_chosen_during_play_is_a_new_puzzle",
     joined({picture,
             {scrambled, first_select},
             picture,
             {scrambled, first_select, second_select, grade_a_plus}}),
     nullptr},
    {"board_changed_across_a_print",
     joined(
         {picture,
          {scrambled},
          picture,
          {print_done,
           R"({"ev":"board","t":6,"cols":3,"rows":3,"tile_w":213,"tile_h":112,"home":[0,1,2,3,4,5,6,7,8],"piece":[0,1,2,3,4,5,6,8,7]})"}}),
     "the peek changed the board"},
    {"mouse_play_by_buttons",
     joined({{mouse_start},
             picture,
             {scrambled, first_select, second_select, grade_a_plus, grade_prompt_by_button}}),
     nullptr, true},
    {"keyboard_chosen_where_there_is_a_mouse",
     joined({{input_menu, chose_keyboard, keyboard_start},
             picture,
             {scrambled, first_select, second_select, grade_a_plus, grade_prompt_by_key}}),
     nullptr, true},
    {"keyboard_start_prompt_in_mouse_mode", {keyboard_start}, "a keyboard prompt while the mouse", true},
    {"grade_prompt_by_key_in_mouse_mode",
     joined({picture, {scrambled, first_select, second_select, grade_a_plus, grade_prompt_by_key}}),
     "a keyboard prompt while the mouse", true},
    {"mouse_start_prompt_without_a_mouse", {mouse_start}, "a mouse prompt while the keyboard"},
    {"mouse_chosen_without_a_driver",
     {input_menu, chose_mouse, mouse_start},
     "a mouse prompt while the keyboard"},
};

// Holds no state: each case builds its own TraceChecks, so no board or input mode passes from one
// case to the next.
class TraceChecksTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceChecksTest, ReportExactlyTheFaultsOfATrace) {
    const TraceCase& c = GetParam();
    TraceChecks checks(c.mouse_installed);
    for (const std::string& line : c.lines) {
        TraceRecord record;
        std::string error;
        // Stops the case at a line that does not parse, since later results would rest on a trace
        // with a gap.
        ASSERT_TRUE(parse_trace_line(line, &record, &error)) << error << ": " << line;
        checks.take(record);
    }
    if (c.violation == nullptr) {
        // The message is evaluated only on failure, when the list has a first element to show.
        EXPECT_TRUE(checks.violations().empty()) << checks.violations().front();
        // Guards against a trace that passes merely because no grade in it was ever judged.
        EXPECT_EQ(checks.counts().grades, 1);
    } else {
        // Must be an ASSERT: the next check reads front(), which is undefined on an empty list.
        ASSERT_FALSE(checks.violations().empty()) << "the fault went unseen";
        // Searches for a part of the text, so the table can leave out the time and event name that
        // fail puts in front.
        EXPECT_NE(checks.violations().front().find(c.violation), std::string::npos)
            << checks.violations().front();
    }
}

// The soak's summary counts the prints that ran to their end, their bytes, and the music played.
TEST(TraceChecksCounts, PrintsAndMusicAreCounted) {
    // No picture comes first, so the prints have no puzzle to resume and only the counts change.
    // The cancelled one lies between two finished ones to show that counting carries on after it.
    const std::vector<std::string> lines = {
        print_done,
        R"({"ev":"print","t":6,"port":1,"bands":3,"bytes":1200,"cancelled":1,"dest":"tessaro-page-002.png"})",
        print_done,
        R"({"ev":"play","t":7,"tune":"title","index":0,"text":"T120 L8 C"})",
        R"({"ev":"play","t":8,"tune":"title","index":1,"text":"D"})",
    };
    TraceChecks checks;
    for (const std::string& line : lines) {
        TraceRecord record;
        std::string error;
        ASSERT_TRUE(parse_trace_line(line, &record, &error)) << error << ": " << line;
        checks.take(record);
    }
    EXPECT_EQ(checks.counts().prints, 2) << "the cancelled print is not counted";
    // The two finished prints make 56672 bytes; adding the cancelled one's 1200 would give 57872.
    EXPECT_EQ(checks.counts().print_bytes, 2 * 28336);
    // Counts play records, not titles: both strings here belong to the same tune.
    EXPECT_EQ(checks.counts().tunes, 2);
}

// Makes one test of each table entry, so a new entry in trace_cases runs without further changes.
INSTANTIATE_TEST_SUITE_P(Soak, TraceChecksTest, ::testing::ValuesIn(trace_cases), CaseName());

}  // namespace
