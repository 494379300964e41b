#include "print_fixture.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/devices/dot_matrix_printer.h"
#include "platform/devices/printer_ports.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"

namespace {
// Where the printer puts things on the sheet, in page pixels: the line begins 1/4 inch from the left
// edge, a dot is 1/72 inch across.
constexpr long left_margin_px = page_dpi / 4;
constexpr long dot_middle_px = page_dpi / 72 / 2;
}  // namespace

void PrintHost::poll(std::vector<HostEvent>& out, bool idle) {
    if (batches.empty()) {
        if (idle) throw ScriptExhausted{};
        return;
    }
    out.insert(out.end(), batches.front().begin(), batches.front().end());
    batches.pop_front();
}

void PrintTest::SetUp() {
    platform_reset();
    machine_options = MachineOptions{};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("tessaro_print_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    printer_page_directory = dir_.string();
    printer_destination[0].clear();
    printer_destination[1].clear();
    ASSERT_TRUE(trace_open(temp("trace.jsonl").string()));
    host_install(&host);
}

void PrintTest::TearDown() {
    host_install(nullptr);
    trace_close();
    platform_reset();
    printer_page_directory.clear();
    printer_destination[0].clear();
    printer_destination[1].clear();
    machine_options = MachineOptions{};
    std::filesystem::remove_all(dir_);
}

void PrintTest::start_screen(bool cga) {
    machine_options.machine = cga ? Machine::cga : Machine::vga;
    registerdriver(&cga_driver);
    registerdriver(&ega_vga_driver);
    int driver = cga ? CGA : VGA;
    int mode = cga ? CGAC0 : VGAMED;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> PrintTest::trace_lines(const std::string& ev) const {
    std::ifstream in(temp("trace.jsonl"));
    std::vector<std::string> out;
    const std::string tag = "{\"ev\":\"" + ev + "\"";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, tag.size(), tag) == 0) out.push_back(line);
    }
    return out;
}

// The resolution a PNG declares in its pHYs chunk, in dots an inch; 0 when it declares none.
int declared_dpi(const std::vector<uint8_t>& file) {
    const auto word = [&](size_t at) {
        return static_cast<uint32_t>(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    };
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = word(at);
        if (std::memcmp(&file[at + 4], "pHYs", 4) == 0 && length == 9 && at + 17 <= file.size()) {
            const uint32_t x = word(at + 8);
            const bool per_metre = file[at + 16] == 1;
            return per_metre && x == word(at + 12) ? static_cast<int>(x * 0.0254 + 0.5) : 0;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return 0;
}

bool read_page(const std::filesystem::path& path, PrinterPage* page, int* dpi) {
    const std::vector<uint8_t> file = read_bytes(path);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (file.empty() || png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        ADD_FAILURE() << path << " is not a readable PNG";
        return false;
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> gray(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, gray.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << path << ": " << image.message;
        return false;
    }
    page->width = static_cast<int>(image.width);
    page->height = static_cast<int>(image.height);
    page->rows.assign(image.height, std::vector<uint8_t>(image.width));
    for (size_t i = 0; i < gray.size(); ++i)
        page->rows[i / image.width][i % image.width] = gray[i] < 128 ? 1 : 0;
    if (dpi != nullptr) *dpi = declared_dpi(file);
    return true;
}

std::vector<std::string> dots(const PrinterPage& page, long x720, long y216, int columns, int across,
                              int rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        const long y = (y216 + 3L * r) * page_dpi / 216 + dot_middle_px;
        for (int c = 0; c < columns; ++c) {
            const long x =
                left_margin_px + (x720 + static_cast<long>(across) * c) * page_dpi / 720 + dot_middle_px;
            const bool inside = x >= 0 && x < page.width && y >= 0 && y < page.height;
            line += inside && page.inked(static_cast<int>(x), static_cast<int>(y)) ? '#' : '.';
        }
        out.push_back(line);
    }
    return out;
}

std::vector<PrinterPage> print_stream(const std::vector<uint8_t>& bytes) {
    DotMatrixPrinter printer;
    std::vector<PrinterPage> pages;
    for (uint8_t byte : bytes) {
        printer.receive(byte);
        while (printer.has_page())
            pages.push_back(printer.take_page());
    }
    return pages;
}
