// The base of every unit-test fixture: the emulated PC and the game both back to their state
// before start-up around each case, and a temporary directory of the case's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

class TessaroTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the case's own temporary directory.
    std::filesystem::path temp_path(const std::string& relative) const { return temp_ / relative; }
    const std::filesystem::path& temp_dir() const { return temp_.path(); }

    // platform_reset() and game_reset(): every global back to its state before start-up.
    static void reset_everything();

  private:
    TempDir temp_{"unit"};
};

// Test names for parameterised cases that carry a `name`.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param_info) const {
        return param_info.param.name;
    }
};
