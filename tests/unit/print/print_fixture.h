// Shared set-up of the printing tests: a started screen, the case's temporary directory for pages
// and byte files, a host that answers the keyboard polls between bands, and readers for what was
// printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/printer_page.h"
#include "support/fixture.h"
#include "support/test_host.h"
#include "support/trace_reader.h"

// The prepared batches first. Beyond them it answers the polls of a busy game (a print between
// bands) with nothing, and ends a pure wait (a key prompt) as an exhausted script does, so a test
// cannot hang on a prompt it did not expect.
class PrintHost : public TestHost {
  public:
    HostInput poll(const MachineView& machine) override;
};

class PrintTest : public TessaroTest {
  protected:
    // The emulated printer's pages go to the case's directory; the trace is read back from there.
    void SetUp() override;

    // VGA 640 x 350 (16 colours) or CGA 320 x 200 (4 colours), the screen cleared to colour 0.
    void start_screen(bool cga);

    PrintHost host;
    TraceLog trace;
};

std::vector<uint8_t> read_bytes(const std::filesystem::path& path);

// A page PNG read back, black for ink: false with a failure when it is not a readable PNG. Its
// declared resolution goes to *dpi.
bool read_page(const std::filesystem::path& path, PrinterPage* page, int* dpi = nullptr);

// The dots of a page as rows of '#' and '.', read at the centre of each dot position: `columns`
// positions `across` 1/720 inch apart from `x720` (from the left margin), and `rows` pin rows 1/72
// inch apart from `y216` (from the top of the sheet).
std::vector<std::string> dots(const PrinterPage& page, long x720, long y216, int columns, int across,
                              int rows);

// Feeds `bytes` to a fresh emulated printer and returns the pages it put out.
std::vector<PrinterPage> print_stream(const std::vector<uint8_t>& bytes);
