/*
 * Prepares each test's trace file and menu player, starts a VGA screen on request, and turns trace
 * records and screen memory into values a test can compare. SetUp runs first because the menu
 * queries read the trace it opens; start_screen is a separate step for tests that draw.
 */
#include "ui_fixture.h"

#include <fstream>

#include "app/records/display.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/recording/trace.h"
#include "platform/services/dos_files.h"

void UiTest::SetUp() {
    TessaroTest::SetUp();
    trace_ = TraceLog(temp_path("trace.jsonl").string());
    // The path must be set before this, since the same file is later read back through trace_.
    ASSERT_TRUE(trace_open(trace_.path()));
    host_install(&player_);
}

void UiTest::start_screen() {
    registerdriver(&ega_vga_driver);
    int driver = VGA;
    int mode = VGAMED;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    measure_screen();
    display_profile.x_scale = 1;
    display_profile.y_scale = 1;
    display_profile.color_scheme = 0;
}

std::vector<uint8_t> UiTest::visible_pixels() const {
    const VideoFrame frame = video_visible_frame();
    // One byte a pixel, rows without gaps: pixel (x, y) is at y * width + x.
    return std::vector<uint8_t>(frame.pixels, frame.pixels + static_cast<size_t>(frame.width) * frame.height);
}

std::filesystem::path UiTest::make_picture_dir(const std::vector<std::string>& files,
                                               const std::vector<std::string>& dirs) {
    const std::filesystem::path dir = temp_path("pictures");
    std::filesystem::create_directories(dir);
    for (const std::string& file : files)
        std::ofstream(dir / file) << "picture " << file;
    for (const std::string& sub : dirs)
        std::filesystem::create_directories(dir / sub);
    EXPECT_TRUE(dos_set_directory(dir.string()));
    return dir;
}

// A menu counts once from its first "menu" record until "menu_result"; repeats between them are
// skipped. The records menu, menu, menu_result, menu give two entries.
std::vector<std::vector<std::string>> UiTest::menus_opened() const {
    std::vector<std::vector<std::string>> out;
    bool open = false;
    for (const TraceRecord& record : trace_.records()) {
        if (record.ev == "menu" && !open) out.push_back(record.strs("items"));
        if (record.ev == "menu") open = true;
        if (record.ev == "menu_result") open = false;
    }
    return out;
}

// Uses the same opening rule as menus_opened, so entry i here belongs to entry i there.
std::vector<int> UiTest::opening_selections() const {
    std::vector<int> out;
    bool open = false;
    for (const TraceRecord& record : trace_.records()) {
        if (record.ev == "menu" && !open) out.push_back(static_cast<int>(record.num("selection")));
        if (record.ev == "menu") open = true;
        if (record.ev == "menu_result") open = false;
    }
    return out;
}
