// Runs the game headless with its script on standard input, answering each poll from the trace
// so far, as a player watching the screen would.
#pragma once

#include <functional>
#include <string>
#include <vector>

using Answer = std::function<std::string(const std::vector<std::string>& trace)>;

// The trace lines (the game's other output left out); the exit status in *status.
std::vector<std::string> headless_dialogue(const std::vector<std::string>& options, const Answer& answer,
                                           int* status);

// The value of `"field":` in a trace line, up to the next comma or brace; "" when absent.
std::string trace_field(const std::string& line, const std::string& field);
// The first line whose "ev" is `ev`, or "".
std::string first_event(const std::vector<std::string>& trace, const std::string& ev);
