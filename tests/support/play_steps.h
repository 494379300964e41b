// A player for the binary's interactive runs ("--script -"): steps that each answer polls from the
// trace so far until they report themselves done, by key or by pointer.
//
//   const RunResult run = play(options, {click_item("TESSARO"), click_item("  START   "),
//                                        click("left", 320, 100)});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/trace_reader.h"

// One script line, and whether the step is done with it.
struct Answer {
    std::string line;
    bool done;
};
// No answer ends the run (standard input closes).
using Step = std::function<std::optional<Answer>(const std::vector<TraceRecord>&)>;

// Plays the steps in order; the run ends when they are used up. A tune playing is ended at once,
// with a key, or with a click when the PC has a mouse.
RunResult play(RunOptions options, std::vector<Step> steps);

// One script line as a step of its own.
Step send(const std::string& line);
Step press(const std::string& key);  // "key KEY"

// By key: moves the open menu's highlight to the item `which` returns, then chooses it.
Step pick_where(std::function<int(const std::vector<std::string>&)> which);
Step pick(const std::string& text);
Step pick_last();

// Answers the prompts and tunes that come before the next menu with a key, then lets `then` answer.
Step after_prompts(Step then);

// Puts every piece of the latest board home, one swap at a time, with the cursor keys from the
// top-left slot; `swaps` receives the number of swaps made.
Step solve_board(std::shared_ptr<int> swaps);

// By pointer: a left click in the middle of the open menu's item that reads `text`, at the place
// the menu's box has on the screen of the run's display event.
Step click_item(const std::string& text);

struct ScreenPoint {
    int x, y;
};
// The middle of item `index` of the open menu `menu`, on the screen of the `display` event.
ScreenPoint menu_item_point(const TraceRecord& menu, int index, const TraceRecord& display);
// "click BUTTON X Y".
std::string click_line(const std::string& button, ScreenPoint at);
