// The desktop host in a window on an X server of the test's own, with the emulated PC drawing and
// reading input itself: synthetic X input must reach the mouse driver and the key buffer as the
// PC delivered it, and the window must show the driver's arrow where the driver has it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/sdl/pointer_arrow.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/view_geometry.h"
#include "host/sdl/view_scaler.h"
#include "platform/devices/clock.h"
#include "platform/devices/mouse_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/poll.h"
#include "platform/services/keyboard_services.h"
#include "support/temp_dir.h"
#include "x_session.h"

namespace fs = std::filesystem;

// SDL unloads the system's GL and D-Bus libraries when it quits; their one-time allocations are
// then left without a module that LeakSanitizer, or a suppression, could name. Leaks of the
// host's own pieces are checked in desktop_host_tests.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

constexpr int screen_w = 640, screen_h = 350;  // the VGA two-page mode the game uses

struct Call {
    uint16_t condition, buttons, x, y;
};
std::vector<Call> calls;
void record_call(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
    calls.push_back({condition, buttons, x, y});
}

class HostWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = missing_program({"Xvfb", "xdotool", "xwd", "timeout"});
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
        std::string error;
        ASSERT_TRUE(x_.start(&error)) << error;
        setenv("DISPLAY", x_.display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);  // no desktop session to talk to
        start_dir_ = fs::current_path();
        fs::current_path(work_.path());

        machine_options = MachineOptions{};
        platform_reset();
        calls.clear();
        registerdriver(&ega_vga_driver);
        int driver = VGA, mode = VGAMED;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
        setfillstyle(SOLID_FILL, 1);
        bar(0, 0, getmaxx(), getmaxy());

        DesktopOptions options;
        options.scale = 1;
        open_window(options);
    }

    void open_window(const DesktopOptions& options) {
        host_install(nullptr);
        host_.reset();
        std::string error;
        host_ = create_sdl_host(options, &placement_, &error, {}, &title_);
        ASSERT_TRUE(host_) << error;
        host_install(host_.get());
        std::string out;
        ASSERT_EQ(x_.run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tessaro$"}, &out), 0);
        std::istringstream(out) >> window_;
        x_.run({"xdotool", "windowfocus", "--sync", window_});
        read_geometry();
    }
    void TearDown() override {
        host_install(nullptr);
        host_.reset();
        if (!start_dir_.empty()) fs::current_path(start_dir_);
    }

    void read_geometry() {
        std::string out;
        x_.run({"xdotool", "getwindowgeometry", "--shell", window_}, &out);
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            const int value = std::atoi(line.c_str() + line.find('=') + 1);
            if (line.rfind("X=", 0) == 0) wx_ = value;
            if (line.rfind("Y=", 0) == 0) wy_ = value;
            if (line.rfind("WIDTH=", 0) == 0) ww_ = value;
            if (line.rfind("HEIGHT=", 0) == 0) wh_ = value;
        }
    }

    // The X screen position of the middle of a screen pixel in the 640 x 480 window's 4:3 picture.
    void to_root(int sx, int sy, int* rx, int* ry) const {
        *rx = wx_ + static_cast<int>((sx + 0.5) * ww_ / screen_w);
        *ry = wy_ + static_cast<int>((sy + 0.5) * wh_ / screen_h);
    }

    // About a tenth of a second of the PC's time, polling as a game's busy waits do: long enough for
    // a frame to be presented. A poll with nothing due blocks until input, so time passes first.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            delay(15);
            dos_idle();
        }
    }

    // Lets the PC poll (as its waits do) until `done`; each poll blocks until input arrives.
    template <typename Done>
    bool poll_until(Done done) {
        for (int i = 0; i < 300; ++i) {
            dos_idle();
            if (done()) return true;
        }
        return false;
    }

    uint32_t window_pixel(const Picture& image, int sx, int sy) const {
        int rx = 0, ry = 0;
        to_root(sx, sy, &rx, &ry);
        return image.at(rx, ry);
    }

    XSession x_;
    WindowPlacement placement_;
    WindowTitle title_;
    std::unique_ptr<Host> host_;
    std::string window_;
    TempDir work_{"host_window"};
    fs::path start_dir_;
    int wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
};

TEST_F(HostWindowTest, PointerFollowsTheXPointerAndIsDrawnWhereTheDriverHasIt) {
    ASSERT_EQ(ww_ * 3, wh_ * 4);
    MouseRegs regs;
    int33(regs);  // reset
    regs = MouseRegs{};
    regs.ax = 12;
    regs.cx = 0xFF;
    regs.handler = record_call;
    int33(regs);
    regs = MouseRegs{};
    regs.ax = 1;
    int33(regs);  // show

    struct Case {
        int x, y;
    };
    // The arrow's body at (x + 2, y + 6) and outline at (x, y + 6) are on the screen in every case.
    const Case cases[] = {{100, 60}, {0, 0}, {320, 175}, {600, 300}, {633, 340}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen pixel " << c.x << "," << c.y);
        int rx = 0, ry = 0;
        to_root(c.x, c.y, &rx, &ry);
        x_.run({"xdotool", "mousemove", "--sync", std::to_string(rx), std::to_string(ry)});
        int px = -1, py = -1;
        ASSERT_TRUE(poll_until([&] {
            mouse_pointer_position(&px, &py);
            return px == c.x && py == c.y;
        })) << "the driver has the pointer at "
            << px << "," << py;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().condition, 0x01);
        EXPECT_EQ(calls.back().x, c.x);
        EXPECT_EQ(calls.back().y, c.y);

        // Presented within a frame or two (a few more on a busy machine): the arrow's white body with
        // its black outline on the blue page, nothing beside it.
        Picture image;
        std::string error;
        for (int attempt = 0; attempt < 10; ++attempt) {
            settle();
            ASSERT_TRUE(x_.screenshot(&image, &error)) << error;
            if (window_pixel(image, c.x + 2, c.y + 6) == 0xFFFFFFu) break;
        }
        EXPECT_EQ(window_pixel(image, c.x + 2, c.y + 6), 0xFFFFFFu);
        EXPECT_EQ(window_pixel(image, c.x, c.y + 6), 0x000000u);
        if (c.x + 14 < screen_w && c.y + 6 < screen_h) {
            EXPECT_NE(window_pixel(image, c.x + 14, c.y + 6), 0xFFFFFFu);
            EXPECT_NE(window_pixel(image, c.x + 14, c.y + 6), 0x000000u);
        }
    }

    // Hidden, the arrow is gone from the window.
    regs = MouseRegs{};
    regs.ax = 2;
    int33(regs);
    settle();
    Picture image;
    std::string error;
    ASSERT_TRUE(x_.screenshot(&image, &error)) << error;
    EXPECT_NE(window_pixel(image, 633 + 2, 340 + 6), 0xFFFFFFu);
}

// After many partial updates (a blinking cursor frame, swapped tiles, a menu box, the arrow moving)
// the window shows exactly the screen scaled whole, at three sizes, sharp and smooth.
TEST_F(HostWindowTest, WindowShowsTheWholeScreenScaledAfterPartialUpdates) {
    struct Case {
        int scale;
        bool integer_scaling;
        int resize_w, resize_h;  // 0: as it opens
    };
    const Case cases[] = {{1, false, 0, 0}, {1, true, 0, 0},       {2, false, 0, 0},
                          {2, true, 0, 0},  {1, false, 1000, 700}, {1, true, 1000, 700}};
    const unsigned tile = imagesize(0, 0, 159, 83);
    std::vector<uint8_t> a(tile), b(tile), frame_line(imagesize(0, 0, 159, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.integer_scaling ? " integer" : " smooth")
                                        << " resized to " << c.resize_w << " x " << c.resize_h);
        setactivepage(0);
        setvisualpage(0);
        for (int i = 0; i < 16; ++i) {
            setfillstyle(SOLID_FILL, i);
            bar((i % 4) * 160, (i / 4) * 87, (i % 4) * 160 + 159, (i / 4) * 87 + 86);
        }
        DesktopOptions options;
        options.scale = c.scale;
        options.integer_scaling = c.integer_scaling;
        open_window(options);
        if (c.resize_w > 0) {
            x_.run({"xdotool", "windowmove", "--sync", window_, "0", "0"});
            x_.run({"xdotool", "windowsize", "--sync", window_, std::to_string(c.resize_w),
                    std::to_string(c.resize_h)});
            read_geometry();
        }
        settle();
        MouseRegs regs;
        int33(regs);
        regs = MouseRegs{};
        regs.ax = 1;
        int33(regs);
        for (int round = 0; round < 8; ++round) {
            // The cursor frame blinks: thin XOR lines along a tile's edges.
            setfillstyle(SOLID_FILL, 15);
            bar(0, 340, 159, 340);
            getimage(0, 340, 159, 340, frame_line.data());
            putimage(160 * (round % 4), 87 * (round % 3), frame_line.data(), XOR_PUT);
            settle();
            // Two tiles swap.
            getimage(0, 0, 159, 83, a.data());
            getimage(320, 174, 479, 257, b.data());
            putimage(320, 174, a.data(), COPY_PUT);
            putimage(0, 0, b.data(), COPY_PUT);
            // A menu box opens with its items.
            setfillstyle(SOLID_FILL, round % 16);
            bar(200 + round, 100, 330 + round, 160);
            setcolor(15 - round % 16);
            rectangle(200 + round, 100, 330 + round, 160);
            outtextxy(210 + round, 110, "START");
            outtextxy(210 + round, 130, "QUIT");
            mouse_driver_move(37 * round % screen_w, 29 * round % screen_h);
            settle();
        }
        const VideoFrame frame = video_visible_frame();
        std::vector<uint32_t> composed;
        compose_frame(frame, machine_view().pointer, &composed);
        const ViewRect v = view_rect(frame.width, frame.height, ww_, wh_, options);
        const std::vector<uint32_t> expected =
            scaled_window(composed, frame.width, frame.height, ww_, wh_, v,
                          scaling_for(frame.width, frame.height, v, options));
        // Presented within a frame or two, a few more on a busy machine.
        long wrong = -1;
        for (int attempt = 0; attempt < 10 && wrong != 0; ++attempt) {
            Picture image;
            std::string error;
            ASSERT_TRUE(x_.screenshot(&image, &error)) << error;
            ASSERT_LE(wx_ + ww_, image.width);
            ASSERT_LE(wy_ + wh_, image.height);
            wrong = 0;
            for (int y = 0; y < wh_; ++y) {
                for (int x = 0; x < ww_; ++x)
                    wrong += image.pixels[static_cast<size_t>(wy_ + y) * image.width + wx_ + x] !=
                             expected[y * ww_ + x];
            }
            if (wrong != 0) settle();
        }
        EXPECT_EQ(wrong, 0) << "of " << ww_ << " x " << wh_ << " window pixels differ from the screen scaled";
    }
}

// The window opens on the page the game had (mostly what the mode set cleared): what the game
// draws next shows at the next chance, not a frame later.
TEST_F(HostWindowTest, TheFirstDrawingAfterTheOpeningFrameShowsAtOnce) {
    host_install(nullptr);
    host_.reset();
    DesktopOptions options;
    options.scale = 1;
    std::string error;
    host_ = create_sdl_host(options, &placement_, &error, {}, &title_);
    ASSERT_TRUE(host_) << error;
    host_install(host_.get());
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 39, 39);
    host_->time_passed(machine_view());
    std::string out;
    ASSERT_EQ(x_.run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tessaro$"}, &out), 0);
    std::istringstream(out) >> window_;
    read_geometry();
    Picture image;
    ASSERT_TRUE(x_.screenshot(&image, &error)) << error;
    const auto colour = [](const Rgb& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; };
    EXPECT_EQ(window_pixel(image, 20, 20), colour(video_visible_frame().palette[4]));
    // The rest is the page of one colour the window opened on, edge to edge.
    const uint32_t page = colour(video_visible_frame().palette[1]);
    for (const auto& [sx, sy] :
         {std::pair{41, 41}, {0, screen_h - 1}, {screen_w - 1, 0}, {screen_w - 1, screen_h - 1}})
        EXPECT_EQ(window_pixel(image, sx, sy), page) << sx << "," << sy;
}

TEST_F(HostWindowTest, ButtonsReachTheDriverAtThePointer) {
    MouseRegs regs;
    int33(regs);
    regs = MouseRegs{};
    regs.ax = 12;
    regs.cx = 0xFE;
    regs.handler = record_call;
    int33(regs);
    int rx = 0, ry = 0;
    to_root(200, 100, &rx, &ry);
    x_.run({"xdotool", "mousemove", "--sync", std::to_string(rx), std::to_string(ry)});
    // The pointer is over the window before any button goes down, as a player's would be.
    ASSERT_TRUE(poll_until([] {
        int x = 0, y = 0;
        mouse_pointer_position(&x, &y);
        return x == 200 && y == 100;
    }));
    struct Case {
        const char* button;
        uint16_t press, release;
    };
    const Case cases[] = {{"1", 0x02, 0x04}, {"3", 0x08, 0x10}, {"2", 0x20, 0x40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "X button " << c.button);
        calls.clear();
        x_.run({"xdotool", "click", c.button});
        ASSERT_TRUE(poll_until([] { return calls.size() >= 2; })) << calls.size() << " calls";
        EXPECT_EQ(calls[0].condition, c.press);
        EXPECT_EQ(calls[1].condition, c.release);
        for (const Call& call : calls) {
            EXPECT_EQ(call.x, 200);
            EXPECT_EQ(call.y, 100);
        }
    }
}

TEST_F(HostWindowTest, KeysArriveInTheBiosBufferAsThePcDeliveredThem) {
    struct Case {
        const char* x_key;
        uint8_t character, scan;
    };
    const Case cases[] = {
        {"a", 'a', 0x1E},
        {"shift+a", 'A', 0x1E},
        {"7", '7', 0x08},
        {"space", ' ', 0x39},
        {"Return", 13, 0x1C},
        {"Escape", 27, 0x01},
        {"BackSpace", 8, 0x0E},
        {"Tab", 9, 0x0F},
        {"Down", 0, 0x50},
        {"Up", 0, 0x48},
        {"Left", 0, 0x4B},
        {"Right", 0, 0x4D},
        {"Home", 0, 0x47},
        {"End", 0, 0x4F},
        {"Prior", 0, 0x49},
        {"Next", 0, 0x51},
        {"Insert", 0, 0x52},
        {"Delete", 0, 0x53},
        {"F1", 0, 0x3B},
        {"F10", 0, 0x44},
        {"KP_End", 0, 0x4F},
        {"KP_Enter", 13, 0x1C},
        {"ctrl+c", 3, 0x2E},
        {"shift+F1", 0, 0x54},
        {"alt+x", 0, 0x2D},
        {"slash", '/', 0x35},
        // Num Lock on: the keypad types; off again: it is the navigation keys. Keypad keys go by
        // key code (80 is keypad 8), since xdotool would switch Num Lock to reach a keypad keysym.
        // Shift turns the keypad the other way.
        {"Num_Lock", 0, 0},
        {"80", '8', 0x48},
        {"91", '.', 0x53},
        {"87", '1', 0x4F},
        {"shift+80", 0, 0x48},
        {"Num_Lock", 0, 0},
        {"80", 0, 0x48},
        {"shift+80", '8', 0x48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x_key);
        x_.run({"xdotool", "key", c.x_key});
        if (c.scan == 0) {  // a lock key: nothing reaches the buffer
            settle();
            EXPECT_EQ(bios_key_waiting(), 0);
            continue;
        }
        ASSERT_TRUE(poll_until([] {
            dos_key_waiting();
            return bios_key_waiting() != 0;
        })) << "no key arrived";
        const uint16_t key = bios_read_key();
        EXPECT_EQ(key & 0xFF, c.character);
        EXPECT_EQ(key >> 8, c.scan);
        EXPECT_EQ(bios_key_waiting(), 0) << "more than one key arrived";
        while (bios_key_waiting() != 0)
            bios_read_key();
    }
}

// The title bar follows what the program writes: the picture, level, best and code of the puzzle.
TEST_F(HostWindowTest, TheTitleBarSaysWhatTheProgramWrites) {
    const std::string titles[] = {
        "Tessaro - CAT.GRF - NOVICE - code 15S9MY56T9WP0R458T2CP31R",
        "Tessaro - CAT.GRF - NOVICE - new best A+ (45) - code 15S9MY56T9WP0R458T2CP31R", "Tessaro"};
    for (const std::string& title : titles) {
        title_.text = title;
        settle();
        std::string out;
        ASSERT_EQ(x_.run({"xdotool", "getwindowname", window_}, &out), 0);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        EXPECT_EQ(out, title);
    }
}

TEST_F(HostWindowTest, F12SavesTheWindowAndReachesNoOne) {
    x_.run({"xdotool", "key", "F12"});
    x_.run({"xdotool", "key", "F12"});
    ASSERT_TRUE(poll_until([&] { return fs::exists(work_ / "tessaro-002.png"); }));
    EXPECT_EQ(bios_key_waiting(), 0);
    Picture saved;
    ASSERT_TRUE(read_png((work_ / "tessaro-001.png").string(), &saved));
    EXPECT_EQ(saved.width, ww_);
    EXPECT_EQ(saved.height, wh_);
    // The page is all colour 1, EGA blue, edge to edge: a 4:3 window has no letterbox.
    for (const uint32_t pixel : saved.pixels)
        ASSERT_EQ(pixel, 0x0000AAu);
}

}  // namespace
