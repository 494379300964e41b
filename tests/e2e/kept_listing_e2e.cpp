// A crowded picture folder played twice: the first game keeps its listing in $XDG_CACHE_HOME, the
// second takes it back and lists and plays the same; a place for kept listings that cannot be made
// changes nothing the player sees, says nothing and leaves the status as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every list the game showed, in order.
std::vector<std::vector<std::string>> lists_shown(const RunResult& run) {
    std::vector<std::vector<std::string>> lists;
    for (const TraceRecord* menu : run.events("menu"))
        lists.push_back(menu->strs("items"));
    return lists;
}

TEST(CrowdedFolderTest, ASecondGameListsAndPlaysTheSame) {
    const TempDir dir;
    const fs::path pictures = dir / "pictures";
    fs::create_directories(pictures);
    for (const char* name : {"CAT.GRF", "AQUARIUM.GRF", "CASTLE.GRF"})
        fs::copy_file(bundled_pictures() / name, pictures / name);
    char name[32];
    for (int i = 0; i < 1200; ++i) {
        std::snprintf(name, sizeof name, "holiday note %04d.text", i);
        std::ofstream(pictures / name);
    }
    // Still for longer than the racy seconds, as a player's folder is: its listing is then kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));

    RunOptions options;
    options.args = {"--seed", "1", "--dir", pictures.string(), "D"};
    options.script = "key Space\nkey Down Enter\nkey Space Space Space\nshot board.png\nquit\n";
    options.env["XDG_CACHE_HOME"] = (dir / "cache").string();
    const RunResult first = run_tessaro(options);
    ASSERT_EQ(first.err, "");
    ASSERT_FALSE(lists_shown(first).empty());
    EXPECT_EQ(lists_shown(first).front().at(1), "AQUARIUM");
    ASSERT_GT(fs::file_size(first.path("board.png")), 0u);

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir / "cache" / "tessaro"))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    struct stat before;
    ASSERT_EQ(stat(kept[0].c_str(), &before), 0);

    std::ofstream(dir / "blocked") << "not a folder";
    for (const std::string& cache : {(dir / "cache").string(), (dir / "blocked" / "cache").string()}) {
        SCOPED_TRACE(cache);
        options.env["XDG_CACHE_HOME"] = cache;
        const RunResult again = run_tessaro(options);
        EXPECT_EQ(again.status, first.status);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(lists_shown(again), lists_shown(first));
        std::ifstream shot_again(again.path("board.png"), std::ios::binary);
        std::ifstream shot_first(first.path("board.png"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shot_again), {}),
                  std::string(std::istreambuf_iterator<char>(shot_first), {}));
    }
    // Taken back, not read and kept again.
    struct stat after;
    ASSERT_EQ(stat(kept[0].c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

}  // namespace
