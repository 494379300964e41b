// Headless runs and imports load none of the window system's libraries: the desktop host is a
// module the program loads only to open a window, and without it the program says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Libraries that only a window or a sound device needs.
const std::vector<std::string> window_libraries = {"libSDL2",   "libX11",   "libxcb",        "libwayland",
                                                   "libasound", "libpulse", "tessaro-window"};

std::string first_window_library(const std::string& text) {
    for (const std::string& name : window_libraries) {
        if (text.find(name) != std::string::npos) return name;
    }
    return "";
}

// The memory map of the run this test process started, read while it waits at a poll.
std::string child_maps() {
    std::ifstream children("/proc/thread-self/children");
    pid_t pid = 0;
    if (!(children >> pid)) return "";
    return read_text("/proc/" + std::to_string(pid) + "/maps");
}

TEST(LibrariesE2e, AHeadlessRunHeldAtAPollMapsNoWindowLibrary) {
    std::string maps;
    const RunResult run =
        run_tessaro_interactive({}, [&](const std::vector<TraceRecord>&) -> std::optional<std::string> {
            if (maps.empty()) maps = child_maps();
            return std::nullopt;
        });
    EXPECT_EQ(run.status, 3) << run.err;
    // The map is the program's own: it holds the C library it runs on.
    ASSERT_NE(maps.find("libc.so"), std::string::npos) << maps;
    EXPECT_EQ(first_window_library(maps), "") << maps;
}

// Every library the dynamic loader loads, as it tells with LD_DEBUG=files.
TEST(LibrariesE2e, HeadlessRunsAndImportsLoadNoWindowLibrary) {
    struct Case {
        const char* what;
        bool headless;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"a headless puzzle", true, {"--seed", "3"}, 3},
        {"an import", false, {"--import", "holiday.png"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions options;
        options.headless = c.headless;
        options.args = c.args;
        options.script = c.headless ? "key Enter\n" : "";
        options.links["holiday.png"] =
            fs::path(TESSARO_SOURCE_DIR) / "tests/unit/formats/fixtures/grey_alpha_16bit.png";
        options.env["LD_DEBUG"] = "files";
        const RunResult run = run_tessaro(options);
        EXPECT_EQ(run.status, c.status) << run.err;
        ASSERT_NE(run.err.find("file=libc.so"), std::string::npos) << run.err;
        EXPECT_EQ(first_window_library(run.err), "") << run.err;
    }
}

// A copy of the program with no module beside it, or a file there that is no module, opens no
// window: it says why and ends as a start-up error does.
TEST(LibrariesE2e, AMissingOrBrokenWindowModuleIsAStartUpError) {
    struct Case {
        const char* what;
        const char* module_text;  // nullptr: no module at all
        const char* says;
    };
    const Case cases[] = {
        {"no module", nullptr, "cannot open a window: the window module tessaro-window.so is not installed"},
        {"not a library", "not a shared object\n", "cannot open a window: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir{"module"};
        fs::copy_file(TESSARO_BINARY, dir / "tessaro");
        fs::permissions(dir / "tessaro", fs::perms::owner_all);
        if (c.module_text != nullptr) std::ofstream(dir / "tessaro-window.so") << c.module_text;
        const std::string command =
            "'" + (dir / "tessaro").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int result = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(result));
        EXPECT_EQ(WEXITSTATUS(result), 2);
        const std::string err = read_text(dir / "err.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
