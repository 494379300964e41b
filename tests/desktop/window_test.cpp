// The game in a real window on an X server of the test's own, driven with synthetic X input and
// compared with the headless host's screenshots of the same moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"
#include "support/menu_steps.h"
#include "support/picture.h"
#include "support/play_steps.h"
#include "support/temp_dir.h"
#include "support/trace_reader.h"
#include "x_session.h"

namespace fs = std::filesystem;

namespace {

const std::string pictures = std::string(TESSARO_SOURCE_DIR) + "/data/pictures";

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct Rect {
    int x, y, w, h;
};

// Where a 4:3 picture sits in a window of w x h, centred.
Rect four_by_three(int w, int h) {
    int pw = w, ph = static_cast<int>(std::lround(w * 3.0 / 4.0));
    if (ph > h) {
        ph = h;
        pw = static_cast<int>(std::lround(h * 4.0 / 3.0));
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

bool close_colour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 48 || d < -48) return false;
    }
    return true;
}

struct Match {
    double all = 0;     // share of the compared pixels that match
    double detail = 0;  // the same among pixels not of the screen's most common colour
    int detail_pixels = 0;
    bool good() const { return all > 0.98 && detail > 0.95 && detail_pixels >= 100; }
};

std::ostream& operator<<(std::ostream& out, const Match& m) {
    return out << "match " << m.all << ", detail " << m.detail << " of " << m.detail_pixels << " pixels";
}

// How well `image` at `rect` (offset by ox, oy) shows `screen` scaled into it: of the screen pixels
// whose neighbours have their colour, the share that the picture shows in about their colour at
// their place. Edges are left out: scaling blurs them. The detail share keeps a black window
// from matching a mostly black screen.
Match match(const Picture& image, int ox, int oy, const Rect& rect, const Picture& screen) {
    std::map<uint32_t, int> counts;
    for (uint32_t c : screen.pixels)
        ++counts[c];
    uint32_t dominant = 0;
    int most = 0;
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            most = n;
            dominant = colour;
        }
    }
    int same = 0, total = 0, detail_same = 0, detail_total = 0;
    for (int y = 1; y + 1 < screen.height; ++y) {
        for (int x = 1; x + 1 < screen.width; ++x) {
            const uint32_t c = screen.at(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy) {
                for (int dx = -1; dx <= 1 && uniform; ++dx)
                    uniform = screen.at(x + dx, y + dy) == c;
            }
            if (!uniform) continue;
            const int wx = ox + rect.x + static_cast<int>((x + 0.5) * rect.w / screen.width);
            const int wy = oy + rect.y + static_cast<int>((y + 0.5) * rect.h / screen.height);
            if (wx < 0 || wy < 0 || wx >= image.width || wy >= image.height) continue;
            const bool ok = close_colour(image.at(wx, wy), c);
            ++total;
            same += ok;
            if (c != dominant) {
                ++detail_total;
                detail_same += ok;
            }
        }
    }
    Match m;
    m.all = total == 0 ? 0.0 : static_cast<double>(same) / total;
    m.detail = detail_total == 0 ? 0.0 : static_cast<double>(detail_same) / detail_total;
    m.detail_pixels = detail_total;
    return m;
}

// Every pixel of the window outside the picture is black, as far as the window is on the X screen.
bool letterbox_black(const Picture& image, int ox, int oy, int w, int h, const Rect& rect) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool on_screen =
                ox + x >= 0 && ox + x < image.width && oy + y >= 0 && oy + y < image.height;
            const bool inside =
                x >= rect.x - 1 && x <= rect.x + rect.w && y >= rect.y - 1 && y <= rect.y + rect.h;
            if (on_screen && !inside && image.at(ox + x, oy + y) != 0) return false;
        }
    }
    return true;
}

struct WindowGeometry {
    int x = 0, y = 0, w = 0, h = 0;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = missing_program({"Xvfb", "xdotool", "xwd", "timeout"});
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
        std::string error;
        ASSERT_TRUE(x_.start(&error)) << error;
    }
    void TearDown() override { game_.kill_now(); }

    // The headless host's shot at the first input poll after `keys`.
    Picture headless_shot(const std::vector<std::string>& options, const std::string& keys) {
        const fs::path script = work_ / "script.txt";
        const fs::path shot = work_ / "headless.png";
        std::ofstream(script) << keys << "shot " << shot.string() << "\nquit\n";
        std::vector<std::string> argv = {TESSARO_BINARY,  "--headless", "--script",
                                         script.string(), "--dir",      pictures};
        argv.insert(argv.end(), options.begin(), options.end());
        Process p;
        Picture image;
        EXPECT_TRUE(p.start(argv, {}, work_.path().string(), ""));
        EXPECT_EQ(p.wait_exit(60'000), 1) << "the headless run did not end as EXIT TO DOS";
        EXPECT_TRUE(read_png(shot.string(), &image)) << "no headless shot";
        return image;
    }

    // The game in a window at 640 x 480 (unless `scale_one` is false), with the player's directories
    // in the test's own (or as `env` sets them).
    void start_window(const std::vector<std::string>& options, bool scale_one = true,
                      const std::vector<std::string>& env = {}, const fs::path& start_in = {}) {
        std::vector<std::string> argv = {TESSARO_BINARY, "--dir", pictures};
        if (scale_one) argv.insert(argv.end(), {"--scale", "1"});
        argv.insert(argv.end(), options.begin(), options.end());
        // No desktop session under the test's own X server: no D-Bus and no sound device. SDL's
        // libraries, unloaded at its quit, leave allocations LeakSanitizer cannot name; its report
        // would turn every exit status into 1 in the sanitizer build (the host's own leaks are
        // checked in desktop_host_tests).
        std::vector<std::string> environment = {x_.display_env(),
                                                "SDL_AUDIODRIVER=dummy",
                                                "DBUS_SESSION_BUS_ADDRESS=disabled:",
                                                "XDG_CONFIG_HOME=" + (work_ / "config").string(),
                                                "XDG_DATA_HOME=" + (work_ / "data").string(),
                                                "XDG_CACHE_HOME=" + (work_ / "cache").string(),
                                                "ASAN_OPTIONS=detect_leaks=0"};
        environment.insert(environment.end(), env.begin(), env.end());
        ASSERT_TRUE(game_.start(argv, environment,
                                start_in.empty() ? work_.path().string() : start_in.string(),
                                (work_ / "stdout.txt").string(), (work_ / "stderr.txt").string()));
        std::string out;
        ASSERT_EQ(x_.run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tessaro$"}, &out), 0)
            << "no window appeared";
        std::istringstream ids(out);
        ids >> window_;
        ASSERT_FALSE(window_.empty());
        x_.run({"xdotool", "windowfocus", "--sync", window_});
    }

    WindowGeometry geometry() {
        std::string out;
        x_.run({"xdotool", "getwindowgeometry", "--shell", window_}, &out);
        WindowGeometry g;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") g.x = value;
            if (key == "Y") g.y = value;
            if (key == "WIDTH") g.w = value;
            if (key == "HEIGHT") g.h = value;
        }
        return g;
    }

    void key(const std::string& name) { x_.run({"xdotool", "key", name}); }

    // The window game's trace so far; a line it is still writing is left out.
    std::vector<TraceRecord> window_trace() const {
        std::ifstream in(work_ / "trace.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return parse_trace_text(text.str(), nullptr);
    }

    // The first `ev` event of the window game's trace, waiting up to `timeout_ms` for it.
    std::optional<TraceRecord> wait_for_event(const std::string& ev, int timeout_ms) {
        for (int waited = 0; waited <= timeout_ms; waited += 100) {
            const std::vector<TraceRecord> trace = window_trace();
            const std::vector<const TraceRecord*> found = events_of(trace, ev);
            if (!found.empty()) return *found.front();
            sleep_ms(100);
        }
        return std::nullopt;
    }

    // The result of the window game's first menu, or "" when none came within ten seconds.
    std::string first_menu_result() {
        const std::optional<TraceRecord> result = wait_for_event("menu_result", 10'000);
        return result ? std::to_string(result->num("result")) : "";
    }

    // Space until the first menu opens: the title and the notices before it take a key each.
    bool reach_first_menu() {
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (wait_for_event("menu", attempt == 0 ? 1500 : 3000)) return true;
            key("space");
        }
        return false;
    }

    // Waits up to twenty seconds until `done` holds for the window game's trace.
    bool wait_until(const std::function<bool(const std::vector<TraceRecord>&)>& done) {
        for (int waited = 0; waited <= 20'000; waited += 50) {
            if (done(window_trace())) return true;
            sleep_ms(50);
        }
        return false;
    }

    // A click of X button `button` (1 left, 2 middle, 3 right) over screen pixel (sx, sy).
    void click(int sx, int sy, int screen_w, int screen_h, int button) {
        int rx = 0, ry = 0;
        screen_to_root(sx, sy, screen_w, screen_h, &rx, &ry);
        // A move to where the pointer already is never ends a --sync wait. The game may have moved
        // the pointer itself (a menu puts it on its highlighted row), so its place is asked each time.
        int px = -1, py = -1;
        pointer_location(&px, &py);
        if (rx != px || ry != py) {
            x_.run({"xdotool", "mousemove", "--sync", std::to_string(rx), std::to_string(ry)});
            sleep_ms(100);
        }
        x_.run({"xdotool", "click", std::to_string(button)});
    }

    // Where the X pointer is on the screen.
    void pointer_location(int* x, int* y) {
        std::string out;
        x_.run({"xdotool", "getmouselocation", "--shell"}, &out);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0) *x = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) *y = std::atoi(line.c_str() + 2);
        }
    }

    // Clicks the item that reads `text` once a menu whose first item is `first` is open; the menu
    // must answer with that item.
    void choose_item(const TraceRecord& display, const std::string& first, const std::string& text) {
        const int w = static_cast<int>(display.num("max_x")) + 1;
        const int h = static_cast<int>(display.num("max_y")) + 1;
        std::optional<TraceRecord> menu;
        ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
            const TraceRecord* open = open_menu(trace);
            if (open == nullptr || open->strs("items").front() != first) return false;
            menu = *open;
            return true;
        })) << "no menu starting with \""
            << first << "\"";
        const size_t results = events_of(window_trace(), "menu_result").size();
        const int index = menu_item(*menu, text);
        const ScreenPoint at = menu_item_point(*menu, index, display);
        click(at.x, at.y, w, h, 1);
        ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
            const std::vector<const TraceRecord*> found = events_of(trace, "menu_result");
            return found.size() > results;
        }));
        EXPECT_EQ(events_of(window_trace(), "menu_result").back()->num("result"), index) << text;
    }

    // The share of the window's pixels that differ between two captures of the X screen.
    double changed_share(const Picture& a, const Picture& b, const WindowGeometry& g) {
        long changed = 0, total = 0;
        for (int y = std::max(g.y, 0); y < std::min(g.y + g.h, std::min(a.height, b.height)); ++y) {
            for (int x = std::max(g.x, 0); x < std::min(g.x + g.w, std::min(a.width, b.width)); ++x) {
                ++total;
                changed += a.at(x, y) != b.at(x, y);
            }
        }
        return total == 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(total);
    }

    // A screen pixel's place on the X screen, through the window's letterbox and scale.
    void screen_to_root(int sx, int sy, int screen_w, int screen_h, int* rx, int* ry) {
        const WindowGeometry g = geometry();
        const Rect r = four_by_three(g.w, g.h);
        *rx = g.x + r.x + static_cast<int>((sx + 0.5) * r.w / screen_w);
        *ry = g.y + r.y + static_cast<int>((sy + 0.5) * r.h / screen_h);
    }

    // Waits until the window shows `screen` as a 4:3 picture; the last capture in *image.
    Match wait_for_picture(const Picture& screen, const WindowGeometry& g, Picture* image) {
        return wait_for_picture_at(screen, g, four_by_three(g.w, g.h), image);
    }

    // Waits until the window shows `screen` at `rect`; the last capture in *image.
    Match wait_for_picture_at(const Picture& screen, const WindowGeometry& g, const Rect& rect,
                              Picture* image) {
        Match last;
        for (int attempt = 0; attempt < 120; ++attempt) {
            std::string error;
            if (x_.screenshot(image, &error)) {
                last = match(*image, g.x, g.y, rect, screen);
                if (last.good()) return last;
            }
            sleep_ms(250);
        }
        return last;
    }

    XSession x_;
    Process game_;
    TempDir work_{"window"};
    std::string window_;
};

const std::vector<std::string> keyboard_game = {"--machine", "vga", "--seed", "1", "--no-mouse", "D"};

TEST_F(WindowTest, WindowShowsTheHeadlessScreenAt4x3AndWaitsWithoutCpu) {
    const Picture screen = headless_shot(keyboard_game, "key Space\n");
    ASSERT_GT(screen.width, 0);

    start_window(keyboard_game);
    key("space");
    const WindowGeometry g = geometry();
    ASSERT_EQ(g.w * 3, g.h * 4) << "the window opens as 4:3";
    Picture image;
    const Match shown = wait_for_picture(screen, g, &image);
    EXPECT_TRUE(shown.good()) << "the window never showed the headless screen: " << shown;

    // The game now waits for a key: that costs next to no CPU, and the game's thread wakes about
    // once a display frame, not in a busy loop.
    const double before = cpu_seconds(game_.pid());
    const long wakeups_before = voluntary_switches(game_.pid());
    ASSERT_GE(before, 0);
    ASSERT_GE(wakeups_before, 0);
    sleep_ms(5000);
    const double used = cpu_seconds(game_.pid()) - before;
    const long wakeups = voluntary_switches(game_.pid()) - wakeups_before;
    EXPECT_LT(used / 5.0, 0.10) << "CPU share while waiting";
    EXPECT_LT(wakeups / 5, 150) << "wake-ups a second while waiting";

    // A wide window letterboxes the picture left and right, still 4:3.
    x_.run({"xdotool", "windowsize", "--sync", window_, "1000", "500"});
    const WindowGeometry wide = geometry();
    ASSERT_EQ(wide.w, 1000);
    ASSERT_EQ(wide.h, 500);
    const Match resized = wait_for_picture(screen, wide, &image);
    EXPECT_TRUE(resized.good()) << "the resized window lost the picture: " << resized;
    EXPECT_TRUE(letterbox_black(image, wide.x, wide.y, wide.w, wide.h, four_by_three(wide.w, wide.h)));

    // F12 saves what the player sees, numbered, and prints the path.
    key("F12");
    key("F12");
    const fs::path first = work_ / "tessaro-001.png", second = work_ / "tessaro-002.png";
    // The host prints a path once its file is complete, so the printed paths are what to wait for.
    auto printed = [&] {
        std::ifstream in(work_ / "stdout.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (int i = 0; i < 100 && printed().find(second.string()) == std::string::npos; ++i)
        sleep_ms(100);
    Picture saved;
    ASSERT_TRUE(read_png(first.string(), &saved));
    EXPECT_EQ(saved.width, 1000);
    EXPECT_EQ(saved.height, 500);
    const Match in_file = match(saved, 0, 0, four_by_three(1000, 500), screen);
    EXPECT_TRUE(in_file.good()) << in_file;
    EXPECT_TRUE(fs::exists(second));
    const std::string text = printed();
    EXPECT_NE(text.find(first.string()), std::string::npos) << text;
    EXPECT_NE(text.find(second.string()), std::string::npos) << text;
    // The F12 keys did not reach the game: the screen is still the one it waits on.
    const Match after = wait_for_picture(screen, wide, &image);
    EXPECT_TRUE(after.good()) << after;

    // A request to close (SDL turns SIGTERM into one, as the window's close button) ends the
    // game as EXIT TO DOS does.
    kill(game_.pid(), SIGTERM);
    EXPECT_EQ(game_.wait_exit(10'000), 1);
}

// A print to a pipe whose reader never reads waits for it, and meanwhile the window answers: it is
// redrawn when exposed, and a close is taken at once, not after the print's whole allowance of waiting, gives
// the print up and ends the game as EXIT TO DOS does.
TEST_F(WindowTest, AStalledPrintLetsTheWindowBeClosedAtOnce) {
    const fs::path pipe = work_ / "printer.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    fs::remove(work_ / "trace.txt");
    start_window({"--trace", (work_ / "trace.txt").string(), "--lpt1", pipe.string(), "--machine", "vga",
                  "--seed", "1", "--speed", "fast", "D"});
    x_.run({"xdotool", "windowsize", "--sync", window_, "1000", "500"});
    const std::optional<TraceRecord> display = wait_for_event("display", 10'000);
    ASSERT_TRUE(display);
    const int w = static_cast<int>(display->num("max_x")) + 1;
    const int h = static_cast<int>(display->num("max_y")) + 1;
    ASSERT_TRUE(wait_for_event("play", 10'000)) << "the title tune never started";
    click(10, 10, w, h, 1);
    choose_item(*display, "* IMAGES ", "CAT");
    choose_item(*display, "  START   ", "  PRINT");
    choose_item(*display, " EPSON LPT1  ", " EPSON LPT1  ");

    // The first bytes fill the pipe; from here on the print waits for a reader that never reads.
    pollfd printing{reader, POLLIN, 0};
    ASSERT_EQ(poll(&printing, 1, 10'000), 1) << "the print never began";
    // Hidden and shown again, the window has lost its pixels: it draws them again while the print
    // waits.
    const WindowGeometry g = geometry();
    Picture before, after;
    std::string error;
    ASSERT_TRUE(x_.screenshot(&before, &error)) << error;
    x_.run({"xdotool", "windowunmap", "--sync", window_});
    x_.run({"xdotool", "windowmap", "--sync", window_});
    sleep_ms(200);
    ASSERT_TRUE(x_.screenshot(&after, &error)) << error;
    EXPECT_LT(changed_share(before, after, g), 0.01) << "the window was not redrawn";
    kill(game_.pid(), SIGTERM);
    const int allowance_ms = 2000;
    EXPECT_EQ(game_.wait_exit(allowance_ms / 2), 1) << "the close waited for the stalled print";
    EXPECT_EQ(game_.wait_exit(10'000), 1);
    // The print was given up: the reader got no more than filled its pipe, and the end of file.
    long received = 0;
    char chunk[4096];
    for (ssize_t got; (got = read(reader, chunk, sizeof chunk)) > 0;)
        received += got;
    close(reader);
    const long whole_print = 44 * (8 + 639) + 1;
    EXPECT_LT(received, whole_print);
    const std::vector<TraceRecord> trace = window_trace();
    EXPECT_TRUE(events_of(trace, "print").empty()) << "the print was not given up";
    EXPECT_FALSE(events_of(trace, "exit").empty());
}

TEST_F(WindowTest, WindowOptionsShapeThePicture) {
    const Picture screen = headless_shot(keyboard_game, "key Space\n");
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 350);
    enum class Pixels { any, sharp, smoothed };
    struct Case {
        std::vector<std::string> options;
        int resize_w, resize_h;  // 0: the window as it opens
        int window_w, window_h;
        Rect picture;
        Pixels pixels;
    };
    const Case cases[] = {
        {{"--no-aspect"}, 0, 0, 640, 480, {0, 65, 640, 350}, Pixels::any},  // square pixels
        {{"--integer-scaling", "--scale", "2"}, 0, 0, 1280, 960, {0, 130, 1280, 700}, Pixels::sharp},
        // Too small for whole factors: a smoothed 4:3 picture.
        {{"--integer-scaling"}, 480, 360, 480, 360, {0, 0, 480, 360}, Pixels::smoothed},
    };
    const std::set<uint32_t> screen_colours(screen.pixels.begin(), screen.pixels.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0] + " " + std::to_string(c.window_w) + " x " + std::to_string(c.window_h));
        std::vector<std::string> options = c.options;
        options.insert(options.end(), keyboard_game.begin(), keyboard_game.end());
        start_window(options);
        if (c.resize_w > 0) {
            x_.run({"xdotool", "windowsize", "--sync", window_, std::to_string(c.resize_w),
                    std::to_string(c.resize_h)});
        }
        key("space");
        const WindowGeometry g = geometry();
        ASSERT_EQ(g.w, c.window_w);
        ASSERT_EQ(g.h, c.window_h);
        Picture image;
        const Match m = wait_for_picture_at(screen, g, c.picture, &image);
        EXPECT_TRUE(m.good()) << m;
        EXPECT_TRUE(letterbox_black(image, g.x, g.y, g.w, g.h, c.picture));
        // Sharp pixels show only the screen's own colours; smoothing blends them at edges.
        int blended = 0;
        for (int y = 0; y < c.picture.h; ++y) {
            for (int x = 0; x < c.picture.w; ++x)
                blended += screen_colours.count(image.at(g.x + c.picture.x + x, g.y + c.picture.y + y)) == 0;
        }
        if (c.pixels == Pixels::sharp) {
            EXPECT_EQ(blended, 0);
        }
        if (c.pixels == Pixels::smoothed) {
            EXPECT_GT(blended, 0);
        }
        game_.kill_now();
    }
}

TEST_F(WindowTest, TitleTunePlaysInStepTheWindowAnswersAndAKeyEndsTheTuneWithinAString) {
    // The title screen as its tune begins: the headless shot at the tune's first stop test.
    const Picture title = headless_shot(keyboard_game, "");
    ASSERT_GT(title.width, 0);
    std::vector<std::string> options = {"--trace", (work_ / "trace.txt").string()};
    options.insert(options.end(), keyboard_game.begin(), keyboard_game.end());
    start_window(options);
    ASSERT_TRUE(wait_for_event("play", 10'000).has_value());

    // While the tune plays, the window follows a new size.
    x_.run({"xdotool", "windowsize", "--sync", window_, "1000", "500"});
    Picture image;
    const Match shown = wait_for_picture(title, geometry(), &image);
    EXPECT_TRUE(shown.good()) << "the window did not redraw during the tune: " << shown;

    // A key ends the tune when the string playing ends: nothing of the tune waits in the audio queue
    // or ahead on the emulated clock. (The string may have ended between reading and pressing.)
    auto last_play = [](const std::vector<TraceRecord>& trace) {
        const std::vector<const TraceRecord*> plays = events_of(trace, "play");
        return plays.empty() ? -1 : plays.back()->num("index");
    };
    const long long index = last_play(window_trace());
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 100) << "the tune was nearly over before the key";
    const auto pressed = std::chrono::steady_clock::now();
    key("space");
    bool picture_choice = false;
    std::vector<TraceRecord> trace;
    for (int waited = 0; waited < 10'000 && !picture_choice; waited += 50) {
        trace = window_trace();
        for (const TraceRecord* status : events_of(trace, "status"))
            picture_choice = picture_choice || status->str("text") == "TESSARO PICTURE PUZZLE";
        if (!picture_choice) sleep_ms(50);
    }
    ASSERT_TRUE(picture_choice) << "picture choice never came";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    const long long last = last_play(trace);
    EXPECT_GE(last, index);
    EXPECT_LE(last, index + 1);
    // At most the longest string (1.7 s) and the half-second pause; a tune left running would take
    // tens of seconds more, so the bound leaves a loaded machine plenty of room.
    EXPECT_LT(seconds, 8.0);
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no file>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whatever the settings file holds, or wherever it cannot be, the window opens (where the file
// says when it says so sensibly), and on closing the window is kept in the file as the player left
// it, every other line with it, unless the place cannot hold it: then standard error says so and
// the exit status is that of a failed write (4).
TEST_F(WindowTest, TheWindowOpensWhateverTheSettingsFileHoldsAndIsKeptAsThePlayerLeftIt) {
    const fs::path conf = work_ / "config" / "tessaro" / "tessaro.conf";
    const auto write_conf = [&](const std::string& text) {
        fs::create_directories(conf.parent_path());
        std::ofstream(conf, std::ios::binary) << text;
    };
    const auto has = [](const std::string& text, const std::vector<std::string>& parts) {
        for (const std::string& part : parts) {
            if (text.find(part) == std::string::npos) return false;
        }
        return true;
    };
    const std::vector<std::string> moved = {"window-size = 720x540", "window-position = 50,60",
                                            "fullscreen = no"};
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> args, env;
        WindowGeometry opens;  // a zero size: the default window, centred
        std::string player;    // "move": to 50,60 and 720 x 540; else keys the player presses
        std::vector<std::string> messages;
        std::function<bool()> kept;
        int status = 1;
    };
    const Case cases[] = {
        {"missing", [] {}, {}, {}, {}, "move", {}, [&] { return has(file_text(conf), moved); }},
        {"empty",
         [&] { write_conf(""); },
         {},
         {},
         {},
         "move",
         {},
         [&] { return has(file_text(conf), moved); }},
        {"bad lines",
         [&] { write_conf("garbage line\nwindow-size = 800x600\nfullscreen = maybe\n"); },
         {},
         {},
         {0, 0, 800, 600},
         "move",
         {"tessaro.conf:1: not a", "tessaro.conf:3: fullscreen takes yes or no"},
         [&] { return file_text(conf).rfind("garbage line\n", 0) == 0 && has(file_text(conf), moved); }},
        {"unknown keys",
         [&] { write_conf("level = MASTER\nwindow-position = 100,50\nwindow-size = 700x500\n"); },
         {},
         {},
         {100, 50, 700, 500},
         "move",
         {"tessaro.conf:1: unknown setting \"level\""},
         [&] { return has(file_text(conf), {"level = MASTER\n"}) && has(file_text(conf), moved); }},
        {"a directory where the file should be",
         [&] { fs::create_directories(conf / "inside"); },
         {},
         {},
         {},
         "move",
         {"it is a directory"},
         [&] { return fs::is_directory(conf / "inside"); }},
        // A place that cannot be written even by the superuser.
        {"unwritable",
         [] {},
         {},
         {"XDG_CONFIG_HOME=/sys"},
         {},
         "move",
         {"the settings could not be kept in /sys/tessaro/tessaro.conf"},
         [] { return !fs::exists("/sys/tessaro"); },
         4},
        {"the command line wins",
         [&] { write_conf("window-size = 800x600\n"); },
         {"--scale", "1"},
         {},
         {0, 0, 640, 480},
         "move",
         {},
         [&] {
             return has(file_text(conf), {"window-size = 800x600", "window-position = 50,60"});
         }},
        // Without a window manager full screen leaves the window as it is; Alt+Enter turning it
        // off shows that it was on.
        {"full screen",
         [&] { write_conf("fullscreen = yes\n"); },
         {},
         {},
         {},
         "alt+Return",
         {},
         [&] { return has(file_text(conf), {"fullscreen = no"}); }},
    };
    WindowGeometry default_window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work_ / "config");
        c.prepare();
        std::vector<std::string> options = c.args;
        options.insert(options.end(), keyboard_game.begin(), keyboard_game.end());
        start_window(options, false, c.env);
        const WindowGeometry g = geometry();
        if (default_window.w == 0) default_window = g;
        const WindowGeometry expected = c.opens.w == 0 ? default_window : c.opens;
        EXPECT_EQ(g.w, expected.w);
        EXPECT_EQ(g.h, expected.h);
        if (c.opens.w == 0 || c.opens.x != 0) {
            EXPECT_EQ(g.x, expected.x);
            EXPECT_EQ(g.y, expected.y);
        }
        if (c.player == "move") {
            x_.run({"xdotool", "windowmove", "--sync", window_, "50", "60"});
            x_.run({"xdotool", "windowsize", "--sync", window_, "720", "540"});
        } else {
            key(c.player);
        }
        sleep_ms(500);
        kill(game_.pid(), SIGTERM);
        const int status = game_.wait_exit(10'000);
        const std::string errors = file_text(work_ / "stderr.txt");
        EXPECT_EQ(status, c.status) << errors;
        for (const std::string& message : c.messages)
            EXPECT_NE(errors.find(message), std::string::npos) << errors;
        if (c.messages.empty()) {
            EXPECT_EQ(errors.find("tessaro.conf"), std::string::npos) << errors;
        }
        EXPECT_TRUE(c.kept()) << file_text(conf);
    }
}

// The first menu's result when the headless game is answered with `script_line` once its first
// menu is open; "" when it gave none.
std::string headless_menu_result(const std::vector<std::string>& options, const std::string& script_line) {
    // A game that keeps asking past this is not going where the test leads it.
    constexpr int most_polls = 200;
    bool sent = false;
    int polls = 0;
    RunOptions run_options;
    run_options.args = options;
    run_options.mouse = true;  // the options say whether the PC has a mouse
    const RunResult run = run_tessaro_interactive(
        run_options, [&](const std::vector<TraceRecord>& so_far) -> std::optional<std::string> {
            if (++polls > most_polls) return "quit";
            if (events_of(so_far, "menu").empty()) return "key Space";
            if (sent) return "quit";
            sent = true;
            return script_line;
        });
    EXPECT_EQ(run.status, 1);
    const TraceRecord* result = run.first("menu_result");
    return result != nullptr ? std::to_string(result->num("result")) : "";
}

TEST_F(WindowTest, KeysReachTheGameAsThePcDeliveredThem) {
    struct Case {
        std::vector<std::string> x_keys;
        std::string script;
    };
    const Case cases[] = {
        {{"Down", "Down", "Return"}, "key Down Down Enter"},
        {{"End", "Up", "Return"}, "key End Up Enter"},
        {{"Down", "Home", "KP_Enter"}, "key Down Home Enter"},
        {{"KP_Down", "Return"}, "key Down Enter"},  // Num Lock is off on a fresh X server
        {{"Escape"}, "key Esc"},
    };
    std::vector<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string expected = headless_menu_result(keyboard_game, c.script);
        ASSERT_FALSE(expected.empty()) << "the headless menu gave no result";

        fs::remove(work_ / "trace.txt");
        std::vector<std::string> options = {"--trace", (work_ / "trace.txt").string()};
        options.insert(options.end(), keyboard_game.begin(), keyboard_game.end());
        start_window(options);
        ASSERT_TRUE(reach_first_menu()) << "the window game never opened a menu";
        std::vector<std::string> args = {"xdotool", "key"};
        args.insert(args.end(), c.x_keys.begin(), c.x_keys.end());
        x_.run(args);
        const std::string result = first_menu_result();
        EXPECT_EQ(result, expected);
        seen.push_back(result);
        game_.kill_now();
    }
    // The cases lead to different items, so a key that went astray shows.
    std::sort(seen.begin(), seen.end());
    EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 3);
}

struct ClickScreen {
    const char* letter;
    int screen_w, screen_h;
    std::vector<std::pair<int, int>> clicks;  // screen pixels over two rows of the picture list
};

TEST_F(WindowTest, ClicksLandOnTheScreenPixelUnderThePointer) {
    // The list's rows: from y 82 on 640 x 350, from y 7 on 320 x 200, ten pixels apart.
    const ClickScreen screens[] = {
        {"D", 640, 350, {{320, 146}, {320, 186}}},
        {"C", 320, 200, {{160, 60}, {200, 121}}},
    };
    for (const ClickScreen& screen : screens) {
        const std::vector<std::string> mouse_game = {"--machine", "vga", "--seed", "1", screen.letter};
        std::vector<std::string> seen;
        for (const auto& [x, y] : screen.clicks) {
            SCOPED_TRACE(testing::Message() << screen.letter << ": click at " << x << "," << y);
            const std::string expected =
                headless_menu_result(mouse_game, "click left " + std::to_string(x) + " " + std::to_string(y));
            ASSERT_FALSE(expected.empty()) << "the headless game's first menu took no click";

            fs::remove(work_ / "trace.txt");
            std::vector<std::string> window_options = {"--trace", (work_ / "trace.txt").string()};
            window_options.insert(window_options.end(), mouse_game.begin(), mouse_game.end());
            start_window(window_options);
            ASSERT_TRUE(reach_first_menu()) << "the window game never opened a menu";
            click(x, y, screen.screen_w, screen.screen_h, 1);
            const std::string result = first_menu_result();
            EXPECT_EQ(result, expected);
            seen.push_back(result);
            game_.kill_now();
        }
        EXPECT_NE(seen[0], seen[1]) << "both clicks chose the same item";
    }
}

// A whole round by the pointer in a letterboxed window: a picture chosen, the puzzle started, the
// scramble stopped, a swap made (the peek's board shows it), and the game left through the menu.
TEST_F(WindowTest, APuzzleIsStartedASwapMadeAndAMenuItemChosenByClicks) {
    fs::remove(work_ / "trace.txt");
    start_window({"--trace", (work_ / "trace.txt").string(), "--machine", "vga", "--seed", "1", "--speed",
                  "fast", "D"});
    x_.run({"xdotool", "windowsize", "--sync", window_, "1000", "500"});
    const std::optional<TraceRecord> display = wait_for_event("display", 10'000);
    ASSERT_TRUE(display);
    const int w = static_cast<int>(display->num("max_x")) + 1;
    const int h = static_cast<int>(display->num("max_y")) + 1;

    auto choose = [&](const std::string& first, const std::string& text) {
        choose_item(*display, first, text);
    };
    auto count_of = [](const std::vector<TraceRecord>& trace, const std::string& ev,
                       const std::string& text) {
        const std::vector<const TraceRecord*> found = events_of(trace, ev);
        return std::count_if(found.begin(), found.end(),
                             [&](const TraceRecord* r) { return text.empty() || r->str("text") == text; });
    };

    // A click ends the title tune.
    ASSERT_TRUE(wait_for_event("play", 10'000)) << "the title tune never started";
    click(10, 10, w, h, 1);
    choose("* IMAGES ", "CAT");
    choose("  START   ", "  START   ");
    ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
        return count_of(trace, "status", "LEFT BUTTON TO START, RIGHT TO CANCEL") > 0;
    }));
    click(10, 10, w, h, 1);
    // The prompt stands on page 1 first, then on the screen once the least scrambling is done.
    ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
        return count_of(trace, "status", "Press any key/button to start") >= 2;
    })) << "the puzzle did not start";
    click(10, 10, w, h, 3);  // stops the scramble; its release opens the main menu
    choose("  START   ", "  START   ");
    const std::vector<TraceRecord> after_start = window_trace();
    const std::vector<const TraceRecord*> boards = events_of(after_start, "board");
    ASSERT_EQ(boards.size(), 1u);
    const TraceRecord board = *boards.front();
    const int tile_w = static_cast<int>(board.num("tile_w"));
    const int tile_h = static_cast<int>(board.num("tile_h"));

    click(tile_w / 2, tile_h / 2, w, h, 1);
    click(tile_w + tile_w / 2, tile_h / 2, w, h, 1);
    ASSERT_TRUE(wait_until(
        [&](const std::vector<TraceRecord>& trace) { return count_of(trace, "select", "") >= 2; }));
    const std::vector<TraceRecord> after_swap = window_trace();
    const std::vector<const TraceRecord*> selects = events_of(after_swap, "select");
    EXPECT_EQ(selects[0]->num("col"), 0);
    EXPECT_EQ(selects[0]->num("pending"), 1);
    EXPECT_EQ(selects[1]->num("col"), 1);
    EXPECT_EQ(selects[1]->num("pending"), 0);

    // The middle button peeks; a click ends the peek, whose board shows the two pieces swapped.
    std::vector<long long> swapped = board.nums("piece");
    std::swap(swapped[0], swapped[1]);
    auto peek_and_back = [&](const std::function<void()>& peek, int nth) {
        peek();
        ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
            return count_of(trace, "status", "Unscrambling ...") >= nth;
        }));
        click(10, 10, w, h, 1);
        ASSERT_TRUE(wait_until(
            [&](const std::vector<TraceRecord>& trace) { return count_of(trace, "board", "") >= nth + 1; }));
        EXPECT_EQ(events_of(window_trace(), "board").back()->nums("piece"), swapped);
        EXPECT_EQ(count_of(window_trace(), "select", ""), 2) << "the click that ended the peek selected";
    };
    peek_and_back([&] { click(10, 10, w, h, 2); }, 1);
    // Both buttons at once are the middle button, as the help says: they peek too, and neither
    // button selects or opens the menu.
    const size_t menus = events_of(window_trace(), "menu").size();
    peek_and_back(
        [&] {
            x_.run({"xdotool", "mousedown", "1", "mousedown", "3"});
            x_.run({"xdotool", "mouseup", "1", "mouseup", "3"});
        },
        2);
    EXPECT_EQ(events_of(window_trace(), "menu").size(), menus) << "both buttons opened the menu";

    click(10, 10, w, h, 3);
    choose("  START   ", "  QUIT");
    choose(" Continue with the Puzzle ", " ------  EXIT TO DOS -----");
    EXPECT_EQ(game_.wait_exit(10'000), 1);
}

// The scramble runs on, swap after swap, until the player stops it, however long that takes: the
// window changes between shots taken seconds apart, then a click stops it and play begins.
class ScrambleWindowTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScrambleWindowTest, TheScrambleGoesOnUntilAClickStopsIt) {
    fs::remove(work_ / "trace.txt");
    start_window({"--trace", (work_ / "trace.txt").string(), "--machine", "vga", "--seed",
                  std::to_string(GetParam()), "D"});
    const std::optional<TraceRecord> display = wait_for_event("display", 10'000);
    ASSERT_TRUE(display);
    const int w = static_cast<int>(display->num("max_x")) + 1;
    const int h = static_cast<int>(display->num("max_y")) + 1;
    ASSERT_TRUE(wait_for_event("play", 10'000)) << "the title tune never started";
    click(10, 10, w, h, 1);
    choose_item(*display, "* IMAGES ", "CAT");
    choose_item(*display, "  START   ", "  START   ");
    auto status_count = [this](const std::string& text) {
        const std::vector<TraceRecord> trace = window_trace();
        const std::vector<const TraceRecord*> found = events_of(trace, "status");
        return std::count_if(found.begin(), found.end(),
                             [&](const TraceRecord* r) { return r->str("text") == text; });
    };
    ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>&) {
        return status_count("LEFT BUTTON TO START, RIGHT TO CANCEL") > 0;
    }));
    click(10, 10, w, h, 1);
    ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>&) {
        return status_count("Press any key/button to start") >= 2;
    })) << "the least scrambling never ended";

    const WindowGeometry g = geometry();
    std::string error;
    Picture before;
    ASSERT_TRUE(x_.screenshot(&before, &error)) << error;
    for (int shot = 1; shot <= 6; ++shot) {
        sleep_ms(3000);
        Picture after;
        ASSERT_TRUE(x_.screenshot(&after, &error)) << error;
        EXPECT_GT(changed_share(before, after, g), 0.001)
            << "nothing changed in the 3 s before shot " << shot;
        before = std::move(after);
    }
    EXPECT_TRUE(events_of(window_trace(), "board").empty()) << "the scramble ended by itself";

    click(10, 10, w, h, 1);
    ASSERT_TRUE(wait_until([](const std::vector<TraceRecord>& trace) {
        return !events_of(trace, "board").empty();
    })) << "the click did not stop the scramble";
    kill(game_.pid(), SIGTERM);
    EXPECT_EQ(game_.wait_exit(10'000), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScrambleWindowTest, ::testing::Values(1, 2, 3));

}  // namespace

namespace {

// The game under a window manager, as players have it: openbox, started for each test.
class ManagedWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        const std::string missing = missing_program({"openbox", "xprop", "xwininfo"});
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
        const std::string home = (work_ / "home").string();
        fs::create_directories(home);
        ASSERT_TRUE(
            manager_.start({"openbox"},
                           {x_.display_env(), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                            "XDG_CACHE_HOME=" + home + "/.cache", "DBUS_SESSION_BUS_ADDRESS=disabled:"},
                           home, (work_ / "openbox.txt").string(), (work_ / "openbox-errors.txt").string()));
        // openbox manages the screen once it has named itself on the root window.
        ASSERT_EQ(
            x_.run({"sh", "-c",
                    "until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; do sleep 0.1; done"},
                   nullptr, 20),
            0)
            << "openbox did not start";
    }
    void TearDown() override {
        WindowTest::TearDown();
        manager_.kill_now();
    }

    // The picture area's place on the screen and its size, as the X server has it (xdotool's
    // geometry of a framed window counts the frame in twice).
    WindowGeometry client_geometry() {
        std::string out;
        x_.run({"xwininfo", "-id", window_}, &out);
        WindowGeometry g;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const int value = std::atoi(line.c_str() + colon + 1);
            if (line.find("Absolute upper-left X") != std::string::npos) g.x = value;
            if (line.find("Absolute upper-left Y") != std::string::npos) g.y = value;
            if (line.find("  Width") == 0) g.w = value;
            if (line.find("  Height") == 0) g.h = value;
        }
        return g;
    }

    Process manager_;
};

// A menu puts the pointer on its highlighted row: the window moves the player's pointer there, so a
// click without moving chooses that row, in the picture list and in the main menu after it.
TEST_F(ManagedWindowTest, AClickWithoutMovingChoosesTheRowUnderTheArrow) {
    fs::remove(work_ / "trace.txt");
    start_window({"--trace", (work_ / "trace.txt").string(), "--machine", "vga", "--seed", "1", "--speed",
                  "fast", "D"});
    const std::optional<TraceRecord> display = wait_for_event("display", 10'000);
    ASSERT_TRUE(display);
    const int w = static_cast<int>(display->num("max_x")) + 1;
    const int h = static_cast<int>(display->num("max_y")) + 1;
    ASSERT_TRUE(wait_for_event("play", 10'000)) << "the title tune never started";
    click(10, 10, w, h, 1);  // ends the title with the pointer far from every row
    for (const std::string first : {"* IMAGES ", "  START   "}) {
        std::optional<TraceRecord> menu;
        const size_t results = events_of(window_trace(), "menu_result").size();
        ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
            const TraceRecord* open = open_menu(trace);
            if (open == nullptr || open->strs("items").front() != first) return false;
            menu = *open;
            return true;
        })) << "no menu starting with \""
            << first << "\"";
        sleep_ms(300);
        x_.run({"xdotool", "click", "1"});
        ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& trace) {
            return events_of(trace, "menu_result").size() > results;
        })) << first
            << ": the click chose nothing";
        EXPECT_EQ(events_of(window_trace(), "menu_result").back()->num("result"), menu->num("selection"))
            << first;
    }
}

// F12 tells in the title, for a few seconds, where the screenshot went; a screenshot that cannot be
// written tells its path and why.
TEST_F(ManagedWindowTest, F12TellsInTheTitleWhereTheScreenshotWentOrWhyNot) {
    const fs::path start = work_ / "start";
    fs::create_directories(start);
    start_window({"--machine", "vga", "--seed", "1", "--no-mouse", "D"}, true, {}, start);
    auto title = [&] {
        std::string name;
        x_.run({"xdotool", "getwindowname", window_}, &name);
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        return name;
    };
    auto title_becomes = [&](const std::function<bool(const std::string&)>& wanted) {
        for (int waited = 0; waited < 10'000; waited += 50) {
            if (wanted(title())) return true;
            sleep_ms(50);
        }
        return false;
    };
    EXPECT_EQ(title(), "Tessaro");
    key("F12");
    const std::string saved = "Screenshot saved as " + (start / "tessaro-001.png").string() + " - Tessaro";
    EXPECT_TRUE(title_becomes([&](const std::string& t) { return t == saved; })) << title();
    EXPECT_TRUE(fs::exists(start / "tessaro-001.png"));
    EXPECT_TRUE(title_becomes([](const std::string& t) { return t == "Tessaro"; }))
        << "the message stayed: " << title();

    fs::remove_all(start);
    key("F12");
    const std::string failed = "Screenshot " + (start / "tessaro-001.png").string() + " not saved: ";
    EXPECT_TRUE(title_becomes([&](const std::string& t) {
        return t.rfind(failed, 0) == 0 && t.size() > failed.size() + std::string(" - Tessaro").size();
    })) << title();
    EXPECT_TRUE(title_becomes([](const std::string& t) { return t == "Tessaro"; })) << title();
}

// The running window shows the desktop icon and names the desktop entry as its class, so the
// desktop finds the entry of the window it shows: the entry's id (its file's name) and its
// StartupWMClass are the window's class.
TEST_F(ManagedWindowTest, TheWindowHasTheDesktopIconAndTheEntrysClass) {
    start_window({"--machine", "vga", "--seed", "1", "--no-mouse", "D"});
    std::string out;
    ASSERT_EQ(x_.run({"xprop", "-id", window_, "WM_CLASS"}, &out), 0);
    const fs::path entry = TESSARO_DESKTOP_ENTRY;
    const std::string id = entry.stem().string();
    EXPECT_EQ(out, "WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\"\n");
    std::ifstream in(entry);
    std::string line, startup_class;
    while (std::getline(in, line)) {
        if (line.rfind("StartupWMClass=", 0) == 0) startup_class = line.substr(15);
    }
    EXPECT_EQ(startup_class, id);

    // _NET_WM_ICON: width, height, then ARGB pixels, one number each.
    ASSERT_EQ(x_.run({"xprop", "-id", window_, "-notype", "32c", "_NET_WM_ICON"}, &out), 0);
    std::vector<uint32_t> numbers;
    std::istringstream values(out.substr(out.find('=') + 1));
    for (std::string value; std::getline(values, value, ',');)
        numbers.push_back(static_cast<uint32_t>(std::stoul(value)));
    Picture icon;
    ASSERT_TRUE(read_png(TESSARO_ICON_64, &icon));
    ASSERT_GE(numbers.size(), 2u + icon.pixels.size());
    EXPECT_EQ(numbers[0], static_cast<uint32_t>(icon.width));
    EXPECT_EQ(numbers[1], static_cast<uint32_t>(icon.height));
    for (size_t i = 0; i < icon.pixels.size(); ++i)
        ASSERT_EQ(numbers[2 + i] & 0xFFFFFFu, icon.pixels[i]) << "icon pixel " << i;
}

// Under a window manager the window opens where it was closed, start after start; maximized is
// kept as a setting of its own, the window going back to its size when the player unmaximizes it;
// a kept place that would leave the picture area off the screen opens it wholly on the screen.
TEST_F(ManagedWindowTest, TheWindowOpensWhereItWasLeftMaximizedOrNotAndWhollyOnTheScreen) {
    const fs::path conf = work_ / "config" / "tessaro" / "tessaro.conf";
    const std::vector<std::string> game = {"--machine", "vga", "--seed", "1", "--no-mouse", "D"};
    // The window as the window manager has placed it, once it has stopped changing.
    auto settled = [&] {
        WindowGeometry last = client_geometry();
        for (int i = 0; i < 40; ++i) {
            sleep_ms(100);
            const WindowGeometry now = client_geometry();
            if (now.x == last.x && now.y == last.y && now.w == last.w && now.h == last.h && i >= 4) break;
            last = now;
        }
        return last;
    };
    auto close = [&] {
        kill(game_.pid(), SIGTERM);
        EXPECT_EQ(game_.wait_exit(10'000), 1);
    };
    auto setting = [&](const std::string& key) {
        std::ifstream in(conf);
        std::string found;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(key + " = ", 0) == 0) found = line.substr(key.size() + 3);
        }
        return found;
    };
    auto wholly_on_screen = [](const WindowGeometry& g) {
        return g.x >= 0 && g.y >= 0 && g.x + g.w <= 1280 && g.y + g.h <= 1024;
    };

    start_window(game, false);
    settled();
    x_.run({"xdotool", "windowmove", "--sync", window_, "100", "80"});
    const WindowGeometry moved = settled();
    close();
    std::vector<WindowGeometry> opened;
    for (int start = 0; start < 3; ++start) {
        start_window(game, false);
        opened.push_back(settled());
        close();
    }
    for (const WindowGeometry& g : opened) {
        EXPECT_EQ(g.x, moved.x) << "the window crept";
        EXPECT_EQ(g.y, moved.y) << "the window crept";
        EXPECT_EQ(g.w, moved.w);
        EXPECT_EQ(g.h, moved.h);
    }
    EXPECT_EQ(setting("maximized"), "") << "a window never maximized needs no such line";

    // Maximized by a double click on its title bar, and closed so.
    start_window(game, false);
    const WindowGeometry normal = settled();
    x_.run({"xdotool", "mousemove", "--sync", std::to_string(normal.x + normal.w / 2),
            std::to_string(normal.y - 10)});
    x_.run({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
    const WindowGeometry maximized = settled();
    ASSERT_GT(maximized.w, normal.w) << "openbox did not maximize the window";
    close();
    EXPECT_EQ(setting("maximized"), "yes");
    EXPECT_EQ(setting("window-size"), std::to_string(normal.w) + "x" + std::to_string(normal.h));
    start_window(game, false);
    const WindowGeometry again = settled();
    EXPECT_EQ(again.w, maximized.w) << "not maximized again";
    EXPECT_EQ(again.h, maximized.h) << "not maximized again";
    EXPECT_TRUE(wholly_on_screen(again)) << again.x << "," << again.y << " " << again.w << "x" << again.h;
    x_.run({"xdotool", "mousemove", "--sync", std::to_string(again.x + again.w / 2),
            std::to_string(again.y - 10)});
    x_.run({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
    const WindowGeometry restored = settled();
    EXPECT_EQ(restored.w, normal.w) << "the window did not go back to its size";
    EXPECT_EQ(restored.h, normal.h) << "the window did not go back to its size";
    close();
    EXPECT_EQ(setting("maximized"), "no");

    // Kept places that would leave the picture area off the screen: off to the right, and low
    // enough that the title bar pushes the bottom edge off.
    for (const std::string position : {"1000,900", "100,544"}) {
        fs::create_directories(conf.parent_path());
        std::ofstream(conf) << "window-size = 640x480\nwindow-position = " << position << "\n";
        start_window(game, false);
        const WindowGeometry g = settled();
        EXPECT_TRUE(wholly_on_screen(g)) << position << ": " << g.x << "," << g.y << " " << g.w << "x" << g.h;
        close();
    }
}

}  // namespace

namespace {

// The share of the window's pixels that two captures of it hold alike.
double same_window_pixels(const Picture& a, const Picture& b, const WindowGeometry& g) {
    if (a.width != b.width || a.height != b.height) return 0;
    long same = 0, all = 0;
    for (int y = std::max(g.y, 0); y < std::min(g.y + g.h, a.height); ++y) {
        for (int x = std::max(g.x, 0); x < std::min(g.x + g.w, a.width); ++x) {
            ++all;
            same += a.pixels[static_cast<size_t>(y) * a.width + x] ==
                    b.pixels[static_cast<size_t>(y) * b.width + x];
        }
    }
    return all == 0 ? 0 : static_cast<double>(same) / static_cast<double>(all);
}

}  // namespace

// A game played by keyboard in the window and recorded, played back in the window: the same trace
// line for line and the same picture in the window at the same moment of the game; the replay keeps
// the recorded pace, and Esc ends a replay early.
TEST_F(WindowTest, AWindowGameRecordedPlaysBackInTheWindowAsItWasPlayed) {
    const fs::path trace = work_ / "trace.txt", recording = work_ / "game.rec";
    fs::remove(trace);
    start_window({"--trace", trace.string(), "--record", recording.string(), "--machine", "vga", "--seed",
                  "1", "--no-mouse", "--speed", "fast", "D"});
    auto count_of = [](const std::vector<TraceRecord>& records, const std::string& ev,
                       const std::string& text) {
        const std::vector<const TraceRecord*> found = events_of(records, ev);
        return std::count_if(found.begin(), found.end(),
                             [&](const TraceRecord* r) { return text.empty() || r->str("text") == text; });
    };
    ASSERT_TRUE(reach_first_menu());
    key("Return");  // the first picture
    ASSERT_TRUE(wait_until([](const std::vector<TraceRecord>& records) {
        const TraceRecord* open = open_menu(records);
        return open != nullptr && open->strs("items").front() == "  START   ";
    }));
    key("Return");
    ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& records) {
        return count_of(records, "status", "PRESS ANY KEY TO START, ESC TO CANCEL") > 0;
    }));
    key("space");
    ASSERT_TRUE(wait_until([&](const std::vector<TraceRecord>& records) {
        return count_of(records, "status", "Press any key/button to start") >= 2;
    }));
    key("x");
    ASSERT_TRUE(wait_until(
        [&](const std::vector<TraceRecord>& records) { return count_of(records, "board", "") > 0; }));
    // Each key once the one before it has shown: a busy machine may let the game empty the key buffer.
    key("space");
    ASSERT_TRUE(wait_until(
        [&](const std::vector<TraceRecord>& records) { return count_of(records, "select", "") >= 1; }));
    sleep_ms(300);
    key("Right");
    sleep_ms(300);
    key("space");
    ASSERT_TRUE(wait_until(
        [&](const std::vector<TraceRecord>& records) { return count_of(records, "select", "") >= 2; }));
    sleep_ms(1500);
    const WindowGeometry g = geometry();
    Picture played;
    std::string error;
    ASSERT_TRUE(x_.screenshot(&played, &error)) << error;
    // The replay keeps this pace and ends where this run ends: the screen stays long enough for the
    // captures below on a slow machine too.
    sleep_ms(6000);
    kill(game_.pid(), SIGTERM);
    ASSERT_EQ(game_.wait_exit(10'000), 1);
    const std::string recorded_trace = file_text(trace);
    const std::vector<TraceRecord> recorded = parse_trace_text(recorded_trace, nullptr);
    const long long last_select_ms = events_of(recorded, "select").back()->t;

    fs::remove(trace);
    const auto replay_started = std::chrono::steady_clock::now();
    start_window({"--trace", trace.string(), "--replay", recording.string()});
    ASSERT_TRUE(wait_until(
        [&](const std::vector<TraceRecord>& records) { return count_of(records, "select", "") >= 2; }));
    // The replay waits as the player did before each input: the second selection comes no sooner.
    const auto replay_took = std::chrono::steady_clock::now() - replay_started;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(replay_took).count(),
              last_select_ms * 9 / 10);
    Picture replayed;
    double same = 0;
    for (int attempt = 0; attempt < 40 && same <= 0.999; ++attempt) {
        sleep_ms(250);
        ASSERT_TRUE(x_.screenshot(&replayed, &error)) << error;
        same = same_window_pixels(played, replayed, g);
    }
    EXPECT_EQ(geometry().w, g.w);
    EXPECT_GT(same, 0.999) << "the replay's window shows another picture";
    EXPECT_EQ(game_.wait_exit(20'000), 1);
    EXPECT_EQ(file_text(trace), recorded_trace);

    // Esc ends a replay before its end.
    fs::remove(trace);
    start_window({"--trace", trace.string(), "--replay", recording.string()});
    ASSERT_TRUE(wait_for_event("play", 10'000));
    key("Escape");
    EXPECT_EQ(game_.wait_exit(10'000), 1);
    EXPECT_EQ(count_of(parse_trace_text(file_text(trace), nullptr), "select", ""), 0);
}
