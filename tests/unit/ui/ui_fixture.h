// What the menu and chooser tests share: a VGA screen of 640 x 350 with the game's screen metrics,
// a trace to read back, a player that answers menus from the trace, and a picture directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/menu_player.h"
#include "support/trace_reader.h"

class UiTest : public TessaroTest {
  protected:
    void SetUp() override;

    void start_screen();  // VGA 640 x 350, sixteen colours, the standing drawing state
    void play(std::vector<PlayerStep> steps) { player_.plan(std::move(steps)); }
    std::vector<uint8_t> visible_pixels() const;
    std::filesystem::path make_picture_dir(const std::vector<std::string>& files,
                                           const std::vector<std::string>& dirs = {});

    // Texts and opening selection of every menu shown, in order.
    std::vector<std::vector<std::string>> menus_opened() const;
    std::vector<int> opening_selections() const;

    TraceLog trace_;
    MenuPlayer player_{trace_};
};
