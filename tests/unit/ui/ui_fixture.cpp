#include "ui_fixture.h"

#include <fstream>
#include <stdexcept>

#include "app/display.h"
#include "app/game_state.h"
#include "board/board.h"
#include "pictures/chooser.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/video.h"
#include "platform/platform.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"
#include "platform/services/dos_files.h"
#include "ui/main_menu.h"

PlayerStep choose(int index) {
    return PlayerStep{PlayerStep::Kind::choose_index, index, {}, {}};
}
PlayerStep choose_last() {
    return PlayerStep{PlayerStep::Kind::choose_last, 0, {}, {}};
}
PlayerStep choose_text(std::string text) {
    return PlayerStep{PlayerStep::Kind::choose_text, 0, std::move(text), {}};
}
PlayerStep cancel_menu() {
    return PlayerStep{PlayerStep::Kind::cancel, 0, {}, {}};
}
PlayerStep any_key() {
    return PlayerStep{PlayerStep::Kind::any_key, 0, {}, {}};
}
PlayerStep then_run(std::function<void()> action) {
    return PlayerStep{PlayerStep::Kind::action, 0, {}, std::move(action)};
}

void MenuPlayer::plan(std::vector<PlayerStep> steps) {
    steps_.assign(steps.begin(), steps.end());
}

namespace {
// The open menu: the latest highlight event, unless a result came after it.
const TraceRecord* open_menu(const std::vector<TraceRecord>& records) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->ev() == "menu_result") return nullptr;
        if (it->ev() == "menu") return &*it;
    }
    return nullptr;
}

int target_of(const PlayerStep& step, const std::vector<std::string>& items) {
    const int count = static_cast<int>(items.size());
    switch (step.kind) {
        case PlayerStep::Kind::choose_last:
            return count - 1;
        case PlayerStep::Kind::choose_text:
            for (int i = 0; i < count; ++i) {
                if (items[i] == step.text) return i;
            }
            throw std::runtime_error("no menu item \"" + step.text + "\"");
        default:
            if (step.index >= count)
                throw std::runtime_error("menu has no item " + std::to_string(step.index));
            return step.index;
    }
}
}  // namespace

HostInput MenuPlayer::poll(const MachineView&) {
    HostInput input;
    std::vector<HostEvent>& out = input.events;
    while (!steps_.empty() && steps_.front().kind == PlayerStep::Kind::action) {
        const PlayerStep step = steps_.front();
        steps_.pop_front();
        step.run();
    }
    if (steps_.empty()) {
        out.push_back(HostEvent::input_end(input_ran_out_status));
        return input;
    }
    const PlayerStep& step = steps_.front();
    if (step.kind == PlayerStep::Kind::any_key) {
        out.push_back(HostEvent::key_press('k', 0x25));
        steps_.pop_front();
        return input;
    }
    const std::vector<TraceRecord> records = log_.records();
    const TraceRecord* menu = open_menu(records);
    if (menu == nullptr) throw std::runtime_error("the player expected a menu, but none is open");
    if (step.kind == PlayerStep::Kind::cancel) {
        out.push_back(HostEvent::key_press(27, 0x01));
        steps_.pop_front();
        return input;
    }
    const int target = target_of(step, menu->lists.at("items"));
    const int current = menu->number("selection");
    if (current < target) {
        out.push_back(HostEvent::key_press(0, 80));
    } else if (current > target) {
        out.push_back(HostEvent::key_press(0, 72));
    } else {
        out.push_back(HostEvent::key_press(13, 0x1C));
        steps_.pop_front();
    }
    return input;
}

void UiTest::SetUp() {
    platform_reset();
    game_state_reset();
    board_reset();
    main_menu_reset();
    chooser_reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    temp_root_ = std::filesystem::temp_directory_path() / ("tessaro_ui_" + name);
    std::filesystem::remove_all(temp_root_);
    std::filesystem::create_directories(temp_root_);
    trace_ = TraceLog((temp_root_ / "trace.jsonl").string());
    ASSERT_TRUE(trace_open(trace_.path()));
    host_install(&player_);
}

void UiTest::TearDown() {
    host_install(nullptr);
    trace_close();
    platform_reset();
    std::filesystem::remove_all(temp_root_);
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
    return std::vector<uint8_t>(frame.pixels, frame.pixels + static_cast<size_t>(frame.width) * frame.height);
}

std::filesystem::path UiTest::make_picture_dir(const std::vector<std::string>& files,
                                               const std::vector<std::string>& dirs) {
    const std::filesystem::path dir = temp_root_ / "pictures";
    std::filesystem::create_directories(dir);
    for (const std::string& file : files)
        std::ofstream(dir / file) << "picture " << file;
    for (const std::string& sub : dirs)
        std::filesystem::create_directories(dir / sub);
    EXPECT_TRUE(dos_set_directory(dir.string()));
    return dir;
}

std::vector<std::vector<std::string>> UiTest::menus_opened() const {
    std::vector<std::vector<std::string>> out;
    bool open = false;
    for (const TraceRecord& record : trace_.records()) {
        if (record.ev() == "menu" && !open) out.push_back(record.lists.at("items"));
        if (record.ev() == "menu") open = true;
        if (record.ev() == "menu_result") open = false;
    }
    return out;
}

std::vector<int> UiTest::opening_selections() const {
    std::vector<int> out;
    bool open = false;
    for (const TraceRecord& record : trace_.records()) {
        if (record.ev() == "menu" && !open) out.push_back(record.number("selection"));
        if (record.ev() == "menu") open = true;
        if (record.ev() == "menu_result") open = false;
    }
    return out;
}
