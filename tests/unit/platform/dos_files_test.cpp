/*
 * Checks a DOS-style file layer that shows host directories under upper-case 8.3 names.
 * dos_find_first() and dos_find_next() turn host files into listed names or aliases, and
 * dos_open() must lead from such a name back to the same file and to nothing beyond the set
 * directories. The tests make real files, links and pipes in a temporary directory, then compare
 * listings, sizes and contents. The directory set last stays in force for the calls that follow,
 * so it has to be set before a search or an open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/services/dos_files.h"
#include "support/fixture.h"
#include "support/pipe_swap.h"

namespace fs = std::filesystem;

namespace {

// Keeps the served directory one level below root_, so a test can put files beside it and check
// that they stay out of reach.
class DosFilesTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        root_ = temp_dir();
        dir_ = root_ / "pictures";
        fs::create_directories(dir_);
        // The directory has to exist by now, because a missing path is refused. The assertion ends
        // the set-up if the path is not accepted.
        ASSERT_TRUE(dos_set_directory(dir_.string()));
    }

    // The default contents are one byte long, which the size checks in
    // ListingSeesEveryChangeAtTheNextSearch count on. Writing to a name that exists replaces its
    // contents.
    void make_file(const std::string& name, const std::string& contents = "x") {
        std::ofstream(dir_ / name, std::ios::binary) << contents;
    }

    // Runs a search to its end. A search that fails at once gives an empty list, just like one
    // without matches, so tests that care about the difference call dos_find_first() themselves.
    // With attrib 0, directories are left out.
    std::vector<std::string> list(const char* pattern, int attrib = 0) {
        std::vector<std::string> names;
        DosFindData found{};
        for (int r = dos_find_first(pattern, attrib, &found); r == 0; r = dos_find_next(&found)) {
            names.push_back(found.name);
        }
        return names;
    }

    std::string read_all(const char* name) {
        DosFile* file = dos_open(name);
        // The marker tells a refused open from an empty file, which gives an empty string.
        if (file == nullptr) return "<no file>";
        std::string text;
        // The result stays an int until it has been compared, so the byte 0xFF is not taken for
        // the end mark -1.
        for (int c = dos_getc(file); c != -1; c = dos_getc(file))
            text += static_cast<char>(c);
        dos_close(file);
        return text;
    }

    fs::path root_;
    fs::path dir_;
};

TEST_F(DosFilesTest, ListingIsUpperCaseAndMatchesThePatternCaseInsensitively) {
    for (const char* name : {"tessaro.grf", "Cat.GRF", "dog.pcx", "README", "bird.grfx"})
        make_file(name);
    // bird.grfx has a four-letter extension: its alias has none, so it is no GRF.
    EXPECT_EQ(list("*.GRF"), (std::vector<std::string>{"CAT.GRF", "TESSARO.GRF"}));
    EXPECT_EQ(list("*.grf"), list("*.GRF"));
    EXPECT_EQ(list("*.PCX"), (std::vector<std::string>{"DOG.PCX"}));
    // A pattern without a dot takes just the names that have no extension, here README and the
    // alias of bird.grfx.
    EXPECT_EQ(list("*"), (std::vector<std::string>{"BIRD~1", "README"}));
    EXPECT_EQ(list("?AT.*"), (std::vector<std::string>{"CAT.GRF"}));
    EXPECT_EQ(list("*.*").size(), 5u);  // README too; bird.grfx is offered under an alias
    EXPECT_TRUE(list("*.BMP").empty());
}

TEST_F(DosFilesTest, ListingIsInNameOrderWhateverTheCase) {
    // Sorting these host names by their bytes would put Dog.grf before b.grf, as capitals come
    // first. The expected order is that of the upper-case names.
    for (const char* name : {"b.grf", "Dog.grf", "A.GRF", "cat.grf"})
        make_file(name);
    EXPECT_EQ(list("*.GRF"), (std::vector<std::string>{"A.GRF", "B.GRF", "CAT.GRF", "DOG.GRF"}));
}

TEST_F(DosFilesTest, FoundEntryCarriesSizeAndAttribute) {
    make_file("a.grf", "12345");
    fs::create_directory(dir_ / "b.grf");
    DosFindData found{};
    // FA_DIREC adds directories to the files; it does not limit the search to directories.
    ASSERT_EQ(dos_find_first("*.GRF", FA_DIREC, &found), 0);
    EXPECT_STREQ(found.name, "A.GRF");
    EXPECT_EQ(found.attrib, FA_ARCH);
    EXPECT_EQ(found.size, 5u);
    ASSERT_EQ(dos_find_next(&found), 0);
    EXPECT_STREQ(found.name, "B.GRF");
    EXPECT_EQ(found.attrib, FA_DIREC);
    EXPECT_EQ(dos_find_next(&found), -1);
}

TEST_F(DosFilesTest, DirectoriesMatchOnlyWhenAskedForAndDoNotOpen) {
    fs::create_directory(dir_ / "folder.grf");
    make_file("real.grf");
    EXPECT_EQ(list("*.GRF"), (std::vector<std::string>{"REAL.GRF"}));
    EXPECT_EQ(list("*.GRF", FA_DIREC), (std::vector<std::string>{"FOLDER.GRF", "REAL.GRF"}));
    // Being listed is not enough to open: the same name was found by the search with FA_DIREC
    // above.
    EXPECT_EQ(dos_open("FOLDER.GRF"), nullptr);
}

TEST_F(DosFilesTest, LongNamesGetStableUniqueAliasesThatOpenTheirFile) {
    // None of these fits 8.3. Three share the start "mountain" and so compete for an alias, one
    // has two dots, and one has an extension of more than three letters.
    const std::vector<std::string> long_names = {"mountain lake.grf", "mountain_view.grf", "mountain+sky.grf",
                                                 "my.picture.grf", "x.grafic"};
    for (const std::string& name : long_names)
        make_file(name, "contents of " + name);
    const std::vector<std::string> first = list("*.*");
    ASSERT_EQ(first.size(), long_names.size());
    EXPECT_EQ(list("*.*"), first) << "aliases must not change between searches";
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size())
        << "aliases must be unique";
    EXPECT_TRUE(list("*.GRA").empty()) << "x.grafic keeps no cut-down extension";
    EXPECT_EQ(list("X~*"), (std::vector<std::string>{"X~1"}));
    for (const std::string& alias : first) {
        // Twelve characters are the most an 8.3 name takes: eight, the dot and three.
        EXPECT_LE(alias.size(), 12u);
        EXPECT_NE(alias.find('~'), std::string::npos) << alias;
        const std::string text = read_all(alias.c_str());
        // The contents name the host file, which is how an alias is traced back to it. "contents
        // of " is 12 characters long, hence the substr(12) below.
        ASSERT_EQ(text.rfind("contents of ", 0), 0u) << alias;
        // The alias begins with the host name's first valid characters.
        const std::string host = text.substr(12);
        // Collects at most two letters or digits from the name before its last dot.
        // "my.picture.grf" gives "MY", while "x.grafic" has just "X" to offer, so the comparison
        // uses the length really collected.
        std::string expected_start;
        for (char c : host.substr(0, host.rfind('.'))) {
            if (expected_start.size() == 2) break;
            if (std::isalnum(static_cast<unsigned char>(c)))
                expected_start += static_cast<char>(std::toupper(c));
        }
        EXPECT_EQ(alias.substr(0, expected_start.size()), expected_start) << alias << " for " << host;
    }
}

TEST_F(DosFilesTest, AliasesStayUniquePastNineCollisions) {
    // The names run from collision_10 to collision_21 and differ in their last two digits alone,
    // so a shortened start is the same for all twelve and one digit after the tilde cannot number
    // them all.
    for (int i = 0; i < 12; ++i)
        make_file("collision_" + std::to_string(i + 10) + ".grf");
    const std::vector<std::string> names = list("*.GRF");
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 12u);
    for (const std::string& name : names) {
        DosFile* file = dos_open(name.c_str());
        EXPECT_NE(file, nullptr) << name;
        dos_close(file);
    }
}

TEST_F(DosFilesTest, OpeningIgnoresCaseAndPrefersTheExactName) {
    make_file("Cat.grf", "mixed");
    EXPECT_EQ(read_all("CAT.GRF"), "mixed");
    EXPECT_EQ(read_all("cat.grf"), "mixed");
    EXPECT_EQ(read_all("Cat.grf"), "mixed");
    make_file("CAT.GRF", "upper");
    if (list("*.GRF").size() == 2) {  // a case-sensitive host file system holds both
        // Both spellings match without regard to case, so only the preference for the exact name
        // decides which file is read. Where the host ignores case, the second make_file() rewrites
        // the first file and there is nothing to choose.
        EXPECT_EQ(read_all("CAT.GRF"), "upper");
        EXPECT_EQ(read_all("Cat.grf"), "mixed");
    }
}

TEST_F(DosFilesTest, NothingOutsideTheDirectoryOpens) {
    std::ofstream(root_ / "secret.grf") << "secret";
    fs::create_directory(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "inner.grf") << "inner";
    const std::string absolute = (root_ / "secret.grf").string();
    // secret.grf and sub/inner.grf do exist, so their paths must fail because of their form and
    // not for want of a file. The list also holds drive letters, both kinds of slash, an empty
    // name and names that do not fit 8.3.
    for (const char* name :
         {"../secret.grf", "..\\secret.grf", "..", ".", "sub/inner.grf", "sub\\inner.grf", "C:secret.grf",
          "C:\\secret.grf", "/etc/passwd", absolute.c_str(), "", "toolongname.grf", "a.grfx", "a b.grf"}) {
        EXPECT_EQ(dos_open(name), nullptr) << name;
    }
    EXPECT_EQ(dos_open(nullptr), nullptr);
    for (const char* pattern : {"../*.GRF", "..\\*.GRF", "sub/*.GRF", "/*.GRF", "C:*.GRF", "", "*.GRF.GRF"}) {
        DosFindData found{};
        // FA_DIREC makes the search as wide as it can be, and a pattern with a path, a drive or a
        // second dot must still fail at its first call.
        EXPECT_EQ(dos_find_first(pattern, FA_DIREC, &found), -1) << pattern;
    }
    EXPECT_TRUE(list("*.GRF").empty());
}

// Only an extension that is exactly GRF or PCX, in any case, makes a picture of its kind.
TEST_F(DosFilesTest, NamesWithLongerExtensionsAreNoPictures) {
    for (const char* name : {"notes.grfx", "x.grfbak", "CAT.GRF~", "photo.pcxx", "Long Name.Pcx", "cat.Grf"})
        make_file(name);
    EXPECT_EQ(list("*.GRF"), (std::vector<std::string>{"CAT.GRF"}));
    // The space is dropped and six characters are kept before the number: "Long Name" becomes
    // LONGNA~1. The extension Pcx has three letters and stays, in upper case.
    EXPECT_EQ(list("*.PCX"), (std::vector<std::string>{"LONGNA~1.PCX"}));
    EXPECT_EQ(list("*.*").size(), 6u) << "the others are still there under aliases without an extension";
}

TEST_F(DosFilesTest, LinksToRegularFilesAreListedAndOpenLikeTheirFiles) {
    std::ofstream(root_ / "photo.pcx") << "outside";
    fs::create_directory(root_ / "folder.grf");
    fs::create_symlink(root_ / "photo.pcx", dir_ / "linked.pcx");
    fs::create_symlink(root_ / "folder.grf", dir_ / "folder.grf");
    fs::create_symlink(root_ / "gone.grf", dir_ / "dangling.grf");
    // This link points to itself, so following it never reaches a file.
    fs::create_symlink(dir_ / "loop.grf", dir_ / "loop.grf");
    ASSERT_EQ(mkfifo((dir_ / "target.fifo").c_str(), 0600), 0);
    fs::create_symlink(dir_ / "target.fifo", dir_ / "pipe.grf");
    EXPECT_EQ(list("*.PCX"), (std::vector<std::string>{"LINKED.PCX"}));
    // The link's target lies in root_, outside the served directory, and still opens through the
    // link's own name.
    EXPECT_EQ(read_all("LINKED.PCX"), "outside");
    EXPECT_TRUE(list("*.GRF", FA_DIREC).empty())
        << "links to a directory, to nothing, to a pipe are left out";
    for (const char* name : {"FOLDER.GRF", "DANGLING.GRF", "LOOP.GRF"})
        EXPECT_EQ(dos_open(name), nullptr) << name;
}

TEST_F(DosFilesTest, SearchSurvivesFilesVanishing) {
    for (const char* name : {"a.grf", "b.grf", "c.grf"})
        make_file(name);
    DosFindData found{};
    ASSERT_EQ(dos_find_first("*.GRF", 0, &found), 0);
    // The search was begun before this, and its remaining names are still handed out although the
    // files are gone. A name from a search is therefore no promise that dos_open() will succeed.
    fs::remove_all(dir_);
    std::vector<std::string> rest;
    while (dos_find_next(&found) == 0)
        rest.push_back(found.name);
    EXPECT_EQ(rest, (std::vector<std::string>{"B.GRF", "C.GRF"}));
    EXPECT_EQ(dos_open("B.GRF"), nullptr);
    EXPECT_EQ(dos_find_first("*.GRF", 0, &found), -1);
}

// The listing is kept between searches; every change to the directory is still seen at the next
// search and open, whether it comes at once (within one tick of the file system's clock) or after
// the directory has been still long enough for its listing to be trusted.
TEST_F(DosFilesTest, ListingSeesEveryChangeAtTheNextSearch) {
    // One step of a sequence: the steps run in order on the same directory, so the expected values
    // include what earlier steps left behind. A.GRF, for example, starts at 1 byte, grows by the 4
    // of "more", and stays at 5 from then on. Moving or removing a step changes the values of
    // those after it.
    struct Change {
        const char* what;
        std::function<void(const fs::path&)> apply;
        std::vector<std::string> listed;  // "*.*" with directories, afterwards
        uint32_t size_of_a;               // A.GRF's size afterwards
        bool d_opens;                     // D.PCX opens as a file
    };
    const std::vector<Change> changes = {
        {"a file added",
         [](const fs::path& d) { std::ofstream(d / "b.grf") << "bb"; },
         {"A.GRF", "B.GRF"},
         1,
         false},
        {"a second file in the same tick",
         [](const fs::path& d) { std::ofstream(d / "c.pcx") << "c"; },
         {"A.GRF", "B.GRF", "C.PCX"},
         1,
         false},
        {"a file grown in place",
         [](const fs::path& d) { std::ofstream(d / "a.grf", std::ios::app) << "more"; },
         {"A.GRF", "B.GRF", "C.PCX"},
         5,
         false},
        {"a file removed", [](const fs::path& d) { fs::remove(d / "b.grf"); }, {"A.GRF", "C.PCX"}, 5, false},
        {"a file renamed",
         [](const fs::path& d) { fs::rename(d / "c.pcx", d / "d.pcx"); },
         {"A.GRF", "D.PCX"},
         5,
         true},
        {"a file replaced by a directory",
         [](const fs::path& d) {
             // The listed names are the same before and after this step. What shows the change is
             // that D.PCX, which opened after the renaming, no longer does.
             fs::remove(d / "d.pcx");
             fs::create_directory(d / "d.pcx");
         },
         {"A.GRF", "D.PCX"},
         5,
         false},
    };
    for (const bool aged : {false, true}) {
        // The directory is removed and made again under the same path without another
        // dos_set_directory(), so the searches must follow the path to the new directory and not
        // show the old one's files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        make_file("a.grf");
        EXPECT_EQ(list("*.*", FA_DIREC), (std::vector<std::string>{"A.GRF"}));
        // Still for longer than the coarsest file system clock: the listing is then trusted.
        if (aged) std::this_thread::sleep_for(std::chrono::milliseconds(3100));
        // Searching again before the first change makes sure that the changes meet a listing
        // already made, in both rounds.
        EXPECT_EQ(list("*.*", FA_DIREC), (std::vector<std::string>{"A.GRF"}));
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + (aged ? " to a still directory" : " at once"));
            change.apply(dir_);
            EXPECT_EQ(list("*.*", FA_DIREC), change.listed);
            DosFindData found{};
            ASSERT_EQ(dos_find_first("A.GRF", 0, &found), 0);
            EXPECT_EQ(found.size, change.size_of_a);
            DosFile* d = dos_open("D.PCX");
            EXPECT_EQ(d != nullptr, change.d_opens);
            // The pointer is null after every step but the renaming, so dos_close() has to accept
            // null.
            dos_close(d);
        }
    }
}

TEST_F(DosFilesTest, ForgedSearchRecordsFindNothing) {
    make_file("a.grf");
    DosFindData found{};
    ASSERT_EQ(dos_find_first("*.GRF", 0, &found), 0);
    // The search record is in the caller's hands, so dos_find_next() cannot take its fields as
    // given. Each forgery starts from a copy of the valid record and spoils one field: first the
    // position, then the number of the search.
    DosFindData forged = found;
    forged.index = 0xFFFFFFFFu;
    EXPECT_EQ(dos_find_next(&forged), -1);
    forged = found;
    forged.search += 1000;
    EXPECT_EQ(dos_find_next(&forged), -1);
    EXPECT_EQ(dos_find_next(nullptr), -1);
}

TEST_F(DosFilesTest, BufferedReadingAcrossBufferBoundaries) {
    std::string data;
    for (int i = 0; i < 10000; ++i)
        data += static_cast<char>(i * 7 + i / 256);
    make_file("big.pcx", data);
    DosFile* file = dos_open("BIG.PCX");
    ASSERT_NE(file, nullptr);
    std::string back(3, '\0');
    // Three bytes first put the position off any even boundary. Single bytes then go on to 5000,
    // and the block read below must continue exactly where they stopped.
    ASSERT_EQ(dos_read(back.data(), 3, file), 3u);
    while (back.size() < 5000) {
        const int c = dos_getc(file);
        ASSERT_NE(c, -1) << "at " << back.size();
        back += static_cast<char>(c);
    }
    std::string tail(8000, '\0');
    // 8000 bytes are asked for and 5000 are left. A short read returns the number it got, and the
    // rest of the buffer is not part of the file.
    const size_t got = dos_read(tail.data(), tail.size(), file);
    EXPECT_EQ(got, data.size() - 5000);
    back += tail.substr(0, got);
    EXPECT_TRUE(back == data) << "the bytes read differ from the file";
    EXPECT_EQ(dos_getc(file), -1);
    EXPECT_EQ(dos_read(tail.data(), 1, file), 0u);
    dos_close(file);
    EXPECT_EQ(dos_getc(file), -1) << "a closed file reads nothing";
}

TEST_F(DosFilesTest, SplitNameTakesBareNameAndExtension) {
    struct Case {
        const char* path;
        const char* name;
        const char* ext;
    };
    // The extension keeps its dot, so "X." gives "." and "A" gives nothing. Parts that are too
    // long are cut here, .GRFX to .GRF, unlike in a listing, where such a name gets an alias
    // without an extension.
    const Case cases[] = {
        {"TESSARO.GRF", "TESSARO", ".GRF"},      {"A", "A", ""}, {"DIR\\CAT.PCX", "CAT", ".PCX"},
        {"LONGERNAME.GRFX", "LONGERNA", ".GRF"}, {"", "", ""},   {"X.", "X", "."},
    };
    for (const Case& c : cases) {
        // Eight characters and the terminating zero; ext holds the dot, three characters and the
        // zero.
        char name[9];
        char ext[5];
        dos_split_name(c.path, name, ext);
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST_F(DosFilesTest, SetDirectoryRefusesWhatIsNotADirectory) {
    make_file("plain.grf");
    EXPECT_FALSE(dos_set_directory((root_ / "missing").string()));
    EXPECT_FALSE(dos_set_directory((dir_ / "plain.grf").string()));
    EXPECT_FALSE(dos_set_directory(""));
    // The three refused calls must leave the directory from SetUp() in force.
    EXPECT_EQ(dos_directory(), dir_.string());
}

// The player's own pictures stacked over the bundled ones: one listing under DOS's rules, and a
// name both hold (in whatever case) is the first directory's, file or directory.
TEST_F(DosFilesTest, StackedDirectoriesListAsOneAndTheFirstHasASharedName) {
    const fs::path bundled = root_ / "bundled";
    fs::create_directory(bundled);
    make_file("kitten.pcx", "mine");
    make_file("Beach Holiday.pcx", "beach");
    // A directory in the first place hides the bundled file LAKE.GRF: the name belongs to the
    // first holder, even where a search or an open has no use for a directory.
    fs::create_directory(dir_ / "lake.grf");
    for (const auto& [name, contents] : {std::pair{"KITTEN.PCX", "bundled kitten"},
                                         {"CAT.GRF", "cat"},
                                         {"LAKE.GRF", "bundled lake"},
                                         {"Beach Holiday.pcx", "other beach"},
                                         {"beachholiday.pcx", "long"}}) {
        std::ofstream(bundled / name, std::ios::binary) << contents;
    }
    ASSERT_TRUE(dos_set_directories({dir_.string(), bundled.string()}));
    EXPECT_EQ(dos_directory(), dir_.string());
    // Three host files lie behind the two aliases. The bundled "Beach Holiday.pcx" is hidden by
    // the player's file of the same name, while "beachholiday.pcx" has no space, counts as another
    // name and gets the next number.
    EXPECT_EQ(list("*.PCX"), (std::vector<std::string>{"BEACHH~1.PCX", "BEACHH~2.PCX", "KITTEN.PCX"}));
    EXPECT_EQ(read_all("KITTEN.PCX"), "mine");
    EXPECT_EQ(read_all("kitten.pcx"), "mine");
    EXPECT_EQ(read_all("BEACHH~1.PCX"), "beach");
    EXPECT_EQ(read_all("BEACHH~2.PCX"), "long");
    EXPECT_EQ(read_all("CAT.GRF"), "cat");
    EXPECT_EQ(list("*.GRF"), (std::vector<std::string>{"CAT.GRF"})) << "the player's folder hides LAKE.GRF";
    EXPECT_EQ(list("*.GRF", FA_DIREC), (std::vector<std::string>{"CAT.GRF", "LAKE.GRF"}));
    EXPECT_EQ(dos_open("LAKE.GRF"), nullptr);

    // Between the stacked directories nothing opens either.
    std::ofstream(root_ / "secret.grf") << "secret";
    for (const char* name : {"../secret.grf", "..\\secret.grf", "bundled/CAT.GRF", "SECRET.GRF"})
        EXPECT_EQ(dos_open(name), nullptr) << name;

    // A stack with a directory that cannot be read is refused as a whole.
    EXPECT_FALSE(dos_set_directories({(root_ / "missing").string(), bundled.string()}));
    EXPECT_FALSE(dos_set_directories({}));
    EXPECT_EQ(read_all("KITTEN.PCX"), "mine");
    ASSERT_TRUE(dos_set_directory(bundled.string()));
    EXPECT_EQ(read_all("KITTEN.PCX"), "bundled kitten");
}

// A second thread swaps the picture for a named pipe and back, over and over, while the game opens
// it: the entry may be a pipe between the listing and the open. Every open must come back at once,
// with the file or with nothing; a blocking open would wait for a writer that never comes.
TEST_F(DosFilesTest, AnEntrySwappedForAPipeNeverBlocksTheOpen) {
    const SwapOutcome outcome = attempts_while_swapped_with_a_pipe(
        dir_ / "swap.grf", "picture",
        [] {
            // Closing at once matters: the number of open files is limited, and 20000 attempts
            // would soon use it up and then fail for that reason.
            DosFile* file = dos_open("SWAP.GRF");
            if (file != nullptr) dos_close(file);
            return file != nullptr;
        },
        20000);
    // This comes first and ends the test, since the counts below say nothing if an attempt is
    // still waiting.
    ASSERT_TRUE(outcome.finished) << "an open waited on the pipe";
    EXPECT_GT(outcome.succeeded, 0) << "the regular file should open between swaps";
    // Without this the comparison below could pass as 0 == 0.
    EXPECT_GT(outcome.held, 0);
    EXPECT_EQ(outcome.held_succeeded, outcome.held) << "the plain file held in place should open every time";
}

TEST_F(DosFilesTest, OpenFilesAreLimitedAndReleased) {
    make_file("a.grf");
    std::vector<DosFile*> files;
    // The limit itself is not fixed here. Files are opened until one is refused, and the bound of
    // 100 ends the loop if that never happens.
    for (DosFile* f = dos_open("A.GRF"); f != nullptr; f = dos_open("A.GRF")) {
        files.push_back(f);
        ASSERT_LT(files.size(), 100u);
    }
    EXPECT_FALSE(files.empty());
    dos_close(files.back());
    // One file was closed, so one more must open; the limit counts files open now, not all that
    // were ever opened.
    EXPECT_NE(dos_open("A.GRF"), nullptr);
}

}  // namespace

namespace {

// Random patterns and names: nothing crashes, and whatever opens is a file the listing offers.
TEST_F(DosFilesTest, ArbitraryPatternsAndNamesStayInside) {
    for (const char* name : {"a.grf", "Long Name.pcx", "b.PCX"})
        make_file(name);
    std::ofstream(root_ / "outside.grf") << "outside";
    // A fixed seed gives the same 5000 texts on every run, so a failure can be repeated.
    std::mt19937 random(99);
    const std::string alphabet = "AaBb.*?~1/\\:. LONGNAMEPCXgrf\x80";
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        // Lengths run from 0 to 15, which takes in the empty text and texts longer than the 12
        // characters of an 8.3 name.
        const int length = static_cast<int>(random() % 16);
        for (int c = 0; c < length; ++c)
            text += alphabet[random() % alphabet.size()];
        DosFindData found{};
        for (int r = dos_find_first(text.c_str(), FA_DIREC, &found); r == 0; r = dos_find_next(&found)) {
            // The name must end with its zero inside the record's own array.
            ASSERT_LT(std::strlen(found.name), sizeof found.name);
        }
        if (DosFile* file = dos_open(text.c_str())) {
            // read_all() opens the name a second time while the first file is still open, so two
            // files are in use here. Both are closed again in each round, or the limit on open
            // files would make later opens fail and leave nothing to check.
            EXPECT_NE(read_all(text.c_str()), "outside") << text;
            dos_close(file);
        }
    }
}

}  // namespace
