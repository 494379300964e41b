// A host that plays the game's menus in unit tests: each input poll gets one key that moves the
// open menu's highlight towards the planned item (read from the trace) or chooses it. Out of steps,
// its input has ended, as a script's does.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/outputs/delivering_host.h"
#include "platform/host.h"
#include "support/trace_reader.h"

// One thing the player does when the game next asks for input.
struct PlayerStep {
    enum class Kind { choose_index, choose_last, choose_text, cancel, any_key, action };
    Kind kind;
    int index = 0;
    std::string text;
    std::function<void()> run;
};

PlayerStep choose(int index);
PlayerStep choose_last();
PlayerStep choose_text(std::string text);
PlayerStep cancel_menu();
PlayerStep any_key();
PlayerStep then_run(std::function<void()> action);

class MenuPlayer : public DeliveringHost {
  public:
    explicit MenuPlayer(const TraceLog& log) : DeliveringHost({}), log_(log) {}
    void plan(std::vector<PlayerStep> steps);
    bool finished() const { return steps_.empty(); }

    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView&) override {}
    void speaker_changed(int64_t, bool, uint16_t) override {}

  private:
    const TraceLog& log_;
    std::deque<PlayerStep> steps_;
};
