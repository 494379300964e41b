// Where the player's files go: the XDG base directories when they are absolute, else under $HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "host/player/player_dirs.h"

namespace {

// Sets a variable for one case and puts back what it was.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlayerDirsTest, XdgDirectoriesWhenAbsoluteElseUnderHome) {
    struct Case {
        const char* home;
        const char* config;
        const char* data;
        const char* cache;
        std::string settings_file;
        std::string pictures;
        std::string kept_listings;
    };
    const Case cases[] = {
        {"/home/p", "/cfg", "/dat", "/cch", "/cfg/tessaro/tessaro.conf", "/dat/tessaro/pictures",
         "/cch/tessaro"},
        {"/home/p", nullptr, nullptr, nullptr, "/home/p/.config/tessaro/tessaro.conf",
         "/home/p/.local/share/tessaro/pictures", "/home/p/.cache/tessaro"},
        {"/home/p", "relative", "", "cache", "/home/p/.config/tessaro/tessaro.conf",
         "/home/p/.local/share/tessaro/pictures", "/home/p/.cache/tessaro"},
        {nullptr, nullptr, "/dat", nullptr, "", "/dat/tessaro/pictures", ""},
        {nullptr, nullptr, nullptr, "/cch", "", "", "/cch/tessaro"},
        {"not/absolute", nullptr, nullptr, nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(no HOME)") + " " + (c.config ? c.config : "(none)"));
        const ScopedEnv home("HOME", c.home), config("XDG_CONFIG_HOME", c.config),
            data("XDG_DATA_HOME", c.data), cache("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(settings_file_path(), c.settings_file);
        EXPECT_EQ(player_pictures_dir(), c.pictures);
        EXPECT_EQ(listing_cache_dir(), c.kept_listings);
    }
}

// The bundled pictures are found from the program's own place, as when installed: the build tree
// has them at share/tessaro/pictures above the programs' directories, this test program's too.
TEST(PlayerDirsTest, BundledPicturesLieBesideTheProgramsDirectory) {
    const std::string dir = bundled_pictures_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.find(".."), std::string::npos) << "normalised: " << dir;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "TESSARO.GRF")) << dir;
}

}  // namespace
