// A crowded folder's listing kept between runs: the next run shows exactly what reading the folder
// shows, takes it from the kept file while the folder is unchanged, and sees every change to the
// folder, even one made within the second the listing was kept. Small folders and folders with links
// keep nothing, and a folder of kept listings that cannot be written costs nothing but the keeping.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/dos_files.h"
#include "platform/services/listing_cache.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// 1,200 entries: long names that need aliases, pictures, two names alike but for case, a
// subdirectory and a name whose extension is too long to be a picture's.
void fill_crowded(const fs::path& dir) {
    fs::create_directories(dir / "Albums");
    char name[32];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "holiday note %04d.text", i);
        std::ofstream(dir / name);
    }
    for (int i = 0; i < 196; ++i) {
        std::snprintf(name, sizeof name, "PIC%03d.GRF", i);
        std::ofstream(dir / name) << std::string(static_cast<size_t>(i), 'x');
    }
    std::ofstream(dir / "Mixed.grf") << "lower";
    std::ofstream(dir / "MIXED.GRF") << "upper";
    std::ofstream(dir / "notes.grfx");
}

// The folders, made once and left still for longer than the racy seconds, so that their listings
// are trusted and kept.
struct Folders {
    TempDir root{"kept_listing"};
    fs::path crowded = root / "crowded";
    fs::path bundled = root / "bundled";
    fs::path small = root / "small";
    fs::path linked = root / "linked";
    std::vector<fs::path> changing;
    Folders() {
        fill_crowded(crowded);
        fs::create_directories(bundled);
        for (const char* name : {"PIC001.GRF", "EXTRA.PCX", "holiday note 0001.text"})
            std::ofstream(bundled / name) << "bundled";
        fs::create_directories(small);
        for (int i = 0; i < 16; ++i)
            std::ofstream(small / ("PIC" + std::to_string(i) + ".GRF"));
        fill_crowded(linked);
        fs::create_symlink(linked / "PIC001.GRF", linked / "LINKED.GRF");
        for (int i = 0; i < 3; ++i) {
            changing.push_back(root / ("changing" + std::to_string(i)));
            fill_crowded(changing.back());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    }
};

class KeptListingTest : public TessaroTest {
  protected:
    static void SetUpTestSuite() { folders_ = std::make_unique<Folders>(); }
    static void TearDownTestSuite() { folders_.reset(); }

    void SetUp() override {
        TessaroTest::SetUp();
        kept_ = temp_path("cache/tessaro");
    }

    // A new run of the game in `dirs`, keeping its listings in `kept` ("" keeps none): every entry
    // as the chooser and a directory listing show it, and what three names open to.
    static std::vector<std::string> run(const std::vector<fs::path>& dirs, const fs::path& kept) {
        dos_files_reset();
        dos_set_listing_folder(kept.string());
        std::vector<std::string> dir_strings;
        for (const fs::path& dir : dirs)
            dir_strings.push_back(dir.string());
        EXPECT_TRUE(dos_set_directories(dir_strings));
        return run_again();
    }

    // The same searches and openings, in the run that is going on.
    static std::vector<std::string> run_again() {
        std::vector<std::string> shown;
        for (const char* pattern : {"*.*", "*.GRF", "HOLIDA~1*"}) {
            DosFindData found{};
            for (int r = dos_find_first(pattern, FA_DIREC, &found); r == 0; r = dos_find_next(&found))
                shown.push_back(std::string(found.name) + " " + std::to_string(found.attrib) + " " +
                                std::to_string(found.size));
        }
        for (const char* name : {"HOLIDA~2", "MIXED~1.GRF", "PIC001.GRF"}) {
            DosFile* file = dos_open(name);
            std::string text = file != nullptr ? "" : "<none>";
            for (int c = file != nullptr ? dos_getc(file) : -1; c != -1; c = dos_getc(file))
                text += static_cast<char>(c);
            dos_close(file);
            shown.push_back(std::string(name) + ": " + text);
        }
        return shown;
    }

    std::vector<fs::path> kept_files() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(kept_, ec))
            files.push_back(entry.path());
        return files;
    }

    static ListingKey key_of(const std::vector<fs::path>& dirs) {
        ListingKey key;
        for (const fs::path& dir : dirs) {
            struct stat info;
            EXPECT_EQ(stat(dir.c_str(), &info), 0);
            key.directories.push_back(fs::absolute(dir).lexically_normal().string());
            key.stamps.push_back(
                {info.st_dev, info.st_ino, info.st_size, info.st_nlink, info.st_mtim, info.st_ctim});
        }
        return key;
    }

    static std::unique_ptr<Folders> folders_;
    fs::path kept_;
};

std::unique_ptr<Folders> KeptListingTest::folders_;

TEST_F(KeptListingTest, TheNextRunShowsWhatReadingTheFolderShows) {
    const std::vector<fs::path> stack = {folders_->crowded, folders_->bundled};
    const std::vector<std::string> read = run(stack, "");
    ASSERT_GT(read.size(), 1200u);
    EXPECT_TRUE(kept_files().empty());
    EXPECT_EQ(run(stack, kept_), read) << "the run that keeps it";
    const std::vector<fs::path> files = kept_files();
    ASSERT_EQ(files.size(), 1u);
    struct stat info;
    ASSERT_EQ(stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(kept_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(run(stack, kept_), read) << "the run that takes it back";
    EXPECT_EQ(run({folders_->crowded}, kept_), run({folders_->crowded}, "")) << "the first folder alone";
    EXPECT_EQ(kept_files().size(), 2u);
}

// The next run takes the listing from the kept file, not from the folder: a kept listing changed
// by hand (and so no longer the folder's) is what it shows.
TEST_F(KeptListingTest, TheNextRunTakesTheKeptListing) {
    const std::vector<fs::path> stack = {folders_->crowded};
    run(stack, kept_);
    const ListingKey key = key_of(stack);
    const std::string file = listing_file(kept_.string(), key.directories);
    Listing kept;
    ASSERT_EQ(load_listing(file, key, &kept), KeptListing::loaded);
    // "PIC100.GRF" shown as "PIC100.GRX": the same length, and still in name order.
    std::string text(kept.text);
    std::string upper(kept.upper);
    const size_t at = text.find("PIC100.GRF");
    ASSERT_NE(at, std::string::npos);
    text[at + 9] = 'X';
    upper[at + 9] = 'X';
    Listing changed = kept;
    changed.text = text;
    changed.upper = upper;
    ASSERT_TRUE(save_listing(kept_.string(), file, listing_bytes(changed, key, time(nullptr))));
    const std::vector<std::string> shown = run(stack, kept_);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "PIC100.GRX 32 0"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "PIC100.GRF 32 100"), shown.end());
}

// Each change made at once after the run that kept the listing, within its second.
TEST_F(KeptListingTest, EveryChangeToTheFolderIsSeenAtTheNextRun) {
    struct Change {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const std::vector<Change> changes = {
        {"a file added", [](const fs::path& d) { std::ofstream(d / "ADDED.GRF") << "new"; }},
        {"a file removed", [](const fs::path& d) { fs::remove(d / "PIC007.GRF"); }},
        {"a file renamed",
         [](const fs::path& d) { fs::rename(d / "holiday note 0005.text", d / "RENAMED.PCX"); }},
    };
    ASSERT_EQ(changes.size(), folders_->changing.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].what);
        const fs::path& dir = folders_->changing[i];
        const size_t files_before = kept_files().size();
        run({dir}, kept_);
        ASSERT_EQ(kept_files().size(), files_before + 1);
        changes[i].apply(dir);
        const std::vector<std::string> read = run({dir}, "");
        EXPECT_EQ(run({dir}, kept_), read);
        EXPECT_EQ(run({dir}, kept_), read) << "and again";
    }
    const std::vector<std::string> added = run({folders_->changing[0]}, kept_);
    EXPECT_NE(std::find(added.begin(), added.end(), "ADDED.GRF 32 3"), added.end());
}

// Another program cuts a kept file short while a game has its listing in use: the game neither
// stops nor shows a listing of nothing, but reads the folder again.
TEST_F(KeptListingTest, AKeptFileCutShortInUseIsReadAgain) {
    const std::vector<fs::path> stack = {folders_->crowded};
    const std::vector<std::string> read = run(stack, "");
    run(stack, kept_);
    const ListingKey key = key_of(stack);
    const std::string file = listing_file(kept_.string(), key.directories);
    ASSERT_EQ(run(stack, kept_), read) << "taken from the kept file";
    fs::resize_file(file, 64);
    EXPECT_EQ(run_again(), read) << "the same run, searching again";
    // A listing whose pages are touched after the cut reads zeros, and says so.
    ASSERT_EQ(run(stack, kept_), read) << "kept anew";
    Listing kept;
    ASSERT_EQ(load_listing(file, key, &kept), KeptListing::loaded);
    ASSERT_FALSE(listing_lost(kept));
    fs::resize_file(file, 0);
    size_t bytes = 0;
    for (const Listed& e : kept.entries)
        bytes += kept.host_name(e).size();
    EXPECT_EQ(bytes, 0u);
    EXPECT_TRUE(listing_lost(kept));
}

TEST_F(KeptListingTest, SmallAndLinkedFoldersKeepNothing) {
    run({folders_->small}, kept_);
    run({folders_->linked}, kept_);
    EXPECT_TRUE(kept_files().empty());
    // Where a file stands in the way of the folder, even for root: the listing is all the same.
    std::ofstream(temp_path("blocked")) << "x";
    const fs::path blocked = temp_path("blocked/tessaro");
    EXPECT_EQ(run({folders_->crowded}, blocked), run({folders_->crowded}, ""));
    std::ifstream in(temp_path("blocked"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
}

}  // namespace
