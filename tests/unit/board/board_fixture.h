// Shared set-up of the board tests: a VGA screen with a picture whose pixels tell tiles apart, a
// host that answers the game's input polls from a list, and screen and trace helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_state.h"
#include "board/board.h"
#include "platform/host.h"
#include "platform/services/console.h"

struct SpeakerChange {
    int64_t t_us;
    bool on;
    uint16_t divisor;
};

// Answers each input poll with the next batch of events; runs `on_poll` first, so a test can look at
// the board while the game waits. Out of batches, it ends the run as an exhausted script does.
class ScriptedHost : public Host {
  public:
    HostInput poll(const MachineView& machine) override;
    void time_passed(const MachineView&) override {
        if (on_time) on_time();
    }
    void speaker_changed(int64_t t_us, bool on, uint16_t divisor) override;

    void then_nothing() { batches.emplace_back(); }
    void then_key(uint8_t character, uint8_t scan = 0);

    std::deque<std::vector<HostEvent>> batches;
    std::function<void()> on_poll;
    std::function<void()> on_time;  // emulated time passed: a delay or drawing
    int polls = 0;
    std::vector<SpeakerChange> speaker;
};

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // VGA 640 x 350, two pages; page_flip as the display profile would set it.
    void start_screen(uint8_t page_flip);
    // A picture of many colours in which no two tiles look the same.
    void paint_picture();
    // n x n grid with its buffers and rectangles, every slot home with its row-major id.
    void set_up_board(int16_t n);

    // Pixels of the active page in a rectangle (both edges included), row by row.
    static std::vector<unsigned> pixels(int left, int top, int right, int bottom);
    static std::vector<unsigned> whole_screen();
    // Everything above the status line.
    static std::vector<unsigned> drawing_area();
    static std::vector<unsigned> tile_pixels(int16_t c, int16_t r);
    static std::vector<int> piece_ids();
    static std::vector<int> home_ids();
    // The pixels of the horizontal or vertical marker image, drawn on a cleared page 1.
    static std::vector<unsigned> marker_pattern(bool horizontal);

    // Trace lines written since start_trace.
    void start_trace();
    std::vector<std::string> trace_lines(const std::string& ev);
    static std::string text_field(const std::string& line, const std::string& key);

    ScriptedHost host;
    std::string trace_path;
};
