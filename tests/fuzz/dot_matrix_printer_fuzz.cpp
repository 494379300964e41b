// The emulated printer takes any byte stream: every page that comes out is a whole sheet, and
// nothing is read or written outside it (the sanitizers watch the rest).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/devices/dot_matrix_printer.h"

namespace {
// Sheets full of ink are 12 MB each: a few are enough to reach every path.
constexpr int most_pages = 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DotMatrixPrinter printer;
    int pages = 0;
    for (size_t i = 0; i < size && pages < most_pages; ++i) {
        printer.receive(data[i]);
        while (printer.has_page()) {
            const PrinterPage page = printer.take_page();
            if (page.width != page_width_px || page.height != page_height_px ||
                page.rows.size() != static_cast<size_t>(page.height)) {
                std::abort();
            }
            for (const std::vector<uint8_t>& row : page.rows) {
                if (!row.empty() && row.size() != static_cast<size_t>(page.width)) std::abort();
            }
            ++pages;
        }
    }
    return 0;
}
