// What the menu and chooser tests share: a VGA screen of 640 x 350 with the game's screen metrics,
// a trace to read back, a player host that answers menus from the trace, and temp directories.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "trace_log.h"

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

// Answers each input poll with one key: moves the open menu's highlight towards the step's item
// (read from the trace) and chooses it. Runs out like a script: the input ends.
class MenuPlayer : public Host {
  public:
    explicit MenuPlayer(const TraceLog& log) : log_(log) {}
    void plan(std::vector<PlayerStep> steps);
    bool finished() const { return steps_.empty(); }

    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView&) override {}
    void speaker_changed(int64_t, bool, uint16_t) override {}

  private:
    const TraceLog& log_;
    std::deque<PlayerStep> steps_;
};

// Test names for parameterised cases that carry a `name`.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param_info) const {
        return param_info.param.name;
    }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void start_screen();  // VGA 640 x 350, sixteen colours, the standing drawing state
    void play(std::vector<PlayerStep> steps) { player_.plan(std::move(steps)); }
    std::vector<uint8_t> visible_pixels() const;
    std::filesystem::path make_picture_dir(const std::vector<std::string>& files,
                                           const std::vector<std::string>& dirs = {});

    // Texts and opening selection of every menu shown, in order.
    std::vector<std::vector<std::string>> menus_opened() const;
    std::vector<int> opening_selections() const;

    std::filesystem::path temp_root_;
    TraceLog trace_{""};
    MenuPlayer player_{trace_};
};
