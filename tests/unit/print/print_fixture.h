// Shared set-up of the printing tests: a started screen, a temporary directory for pages and byte
// files, a host that answers the keyboard polls between bands, and readers for what was printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/printer_page.h"
#include "platform/host.h"

// Answers each input poll with the next batch of events. Out of batches it answers the polls of a
// busy game (a print between bands) with nothing, and ends a pure wait (a key prompt) as an exhausted
// script does, so a test cannot hang on a prompt it did not expect.
class PrintHost : public Host {
  public:
    void poll(std::vector<HostEvent>& out, bool idle) override;
    void time_passed() override { ++time_reports; }
    void speaker_changed(int64_t, bool, uint16_t) override {}

    std::deque<std::vector<HostEvent>> batches;
    int time_reports = 0;
};

class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // VGA 640 x 350 (16 colours) or CGA 320 x 200 (4 colours), the screen cleared to colour 0.
    void start_screen(bool cga);

    std::filesystem::path temp(const std::string& name) const { return dir_ / name; }
    // Trace lines of events `ev` written since SetUp.
    std::vector<std::string> trace_lines(const std::string& ev) const;

    PrintHost host;

  private:
    std::filesystem::path dir_;
};

// Test names for parameterised cases that carry a `name`.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param_info) const {
        return param_info.param.name;
    }
};

std::vector<uint8_t> read_bytes(const std::filesystem::path& path);

// A page PNG read back: false with a failure when it is not a readable PNG.
bool read_page(const std::filesystem::path& path, PrinterPage* page, int* dpi = nullptr);

// The dots of a page as rows of '#' and '.', read at the centre of each dot position: `columns`
// positions `across` 1/720 inch apart from `x720` (from the left margin), and `rows` pin rows 1/72
// inch apart from `y216` (from the top of the sheet).
std::vector<std::string> dots(const PrinterPage& page, long x720, long y216, int columns, int across,
                              int rows);

// Feeds `bytes` to a fresh emulated printer and returns the pages it put out.
std::vector<PrinterPage> print_stream(const std::vector<uint8_t>& bytes);
