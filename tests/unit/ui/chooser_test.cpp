/*
 * Runs choose_picture over directories made for each test, with the player's answers scripted
 * beforehand. The steps have to be queued with play before the call, because choose_picture uses
 * them up while its menus and messages are open. The outcome is then read from the return value,
 * game_settings.picture_path and game_flags.puzzle_over, and the recorded menus and status
 * messages show how it came about. A successful pick changes the path and ends the puzzle; without
 * one the path stays, and the result tells whether the current picture can be opened.
 */
#include "pictures/chooser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/records/game_state.h"
#include "ui_fixture.h"

namespace {
const std::string title = "* IMAGES ";
const std::string more = "* MORE *";

class ChooserTest : public UiTest {
  protected:
    // Source 1 selects the GRF listing. None of the directories made in these tests holds
    // TESSARO.GRF, so a call without a pick returns 0 unless the test sets another path.
    void SetUp() override {
        UiTest::SetUp();
        start_screen();
        game_settings.picture_source = 1;
        std::strcpy(game_settings.picture_path, "TESSARO.GRF");
    }
};

// Counts up to 999 give names of at most ten characters with ".GRF", which fit the buffer of 16.
// An empty extension gives the bare names as the menu shows them.
std::vector<std::string> numbered_files(int count, const char* extension) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "PIC%03d%s", i, extension);
        files.emplace_back(name);
    }
    return files;
}

// Row 0 is the title, so the page must have at least that row. The MORE row is dropped if there is
// one, which lets the same helper serve short and overflowing lists.
std::vector<std::string> names_of(const std::vector<std::string>& page) {
    std::vector<std::string> names(page.begin() + 1, page.end());
    if (!names.empty() && names.back() == more) names.pop_back();
    return names;
}
}  // namespace

class ChooserPaging : public ChooserTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChooserPaging, FifteenNamesAPageMoreOnEveryPageAfterOverflowAndWrapAround) {
    const int file_count = GetParam();
    make_picture_dir(numbered_files(file_count, ".GRF"));
    // Exactly 15 files already count as overflow: a full page gets the MORE row even when no name
    // is left for another page.
    const bool overflows = file_count >= 15;
    // Rounds up: 15 files give 29 / 15 = 1 page, 16 give 30 / 15 = 2.
    const int pages = (file_count + 14) / 15;
    std::vector<PlayerStep> steps;
    if (overflows) {
        // MORE is the last row. Taking it once per page leads past the last page and back to the
        // first, where the cancel step then applies.
        for (int i = 0; i < pages; ++i)
            steps.push_back(choose_last());
    }
    steps.push_back(cancel_menu());
    play(steps);

    EXPECT_EQ(choose_picture(), 0);  // cancelled, and TESSARO.GRF is not in this directory
    EXPECT_STREQ(game_settings.picture_path, "TESSARO.GRF");
    EXPECT_EQ(game_flags.puzzle_over, 0);

    const auto menus = menus_opened();
    ASSERT_EQ(menus.size(), static_cast<size_t>(overflows ? pages + 1 : 1));
    std::multiset<std::string> listed;
    for (int page = 0; page < static_cast<int>(menus.size()); ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(menus[page].front(), title);
        EXPECT_EQ(menus[page].back() == more, overflows);
        const std::vector<std::string> names = names_of(menus[page]);
        // The modulo maps the wrapped-around menu to page 0. With 31 files there are 3 pages: menu
        // 2 holds 31 - 30 = 1 name, and menu 3 holds 15 again.
        const int expected = std::min(15, file_count - 15 * (page % std::max(pages, 1)));
        EXPECT_EQ(static_cast<int>(names.size()), expected);
        // The menu after the wrap repeats the first page, and its names would be counted twice in
        // the multiset.
        if (page < pages) {
            listed.insert(names.begin(), names.end());
        }
    }
    std::multiset<std::string> expected_names;
    for (const std::string& file : numbered_files(file_count, ""))
        expected_names.insert(file);
    // Comparing multisets catches a name listed twice as well as one left out, without fixing the
    // order of the listing.
    EXPECT_EQ(listed, expected_names);
    if (overflows) {
        EXPECT_EQ(menus.back(), menus.front());
    }
}

INSTANTIATE_TEST_SUITE_P(FileCounts, ChooserPaging, ::testing::Values(1, 14, 15, 16, 31, 200));

TEST_F(ChooserTest, PickedNameTakesExtensionAndEndsPuzzleAndIsRemembered) {
    make_picture_dir({"first.grf", "Second.GRF", "THIRD.GRF"});
    play({choose_text("SECOND")});
    EXPECT_EQ(choose_picture(), 1);
    EXPECT_STREQ(game_settings.picture_path, "SECOND.GRF");
    EXPECT_EQ(game_flags.puzzle_over, 1);

    // The pick has just set this flag. It is cleared so that the check after the cancel can tell a
    // cancel from a pick.
    game_flags.puzzle_over = 0;
    play({cancel_menu()});
    EXPECT_EQ(choose_picture(), 1);  // cancelled: SECOND.GRF still opens
    EXPECT_STREQ(game_settings.picture_path, "SECOND.GRF");
    EXPECT_EQ(game_flags.puzzle_over, 0);
    const auto menus = menus_opened();
    ASSERT_EQ(menus.size(), 2u);
    const std::vector<int> openings = opening_selections();
    // The opening row is looked up in the recorded menu, so the check holds whatever order the
    // names are listed in.
    EXPECT_EQ(menus[1][static_cast<size_t>(openings[1])], "SECOND");
}

// One call without a pick. The result is 1 if current_path names a picture present in the
// directory, and 0 if it is missing.
struct KeptPathCase {
    const char* name;
    uint8_t source;
    const char* current_path;
    bool choose_title;  // else cancel
    uint8_t result;
};

class ChooserKeepsPath : public ChooserTest, public ::testing::WithParamInterface<KeptPathCase> {};

TEST_P(ChooserKeepsPath, NoPickLeavesPathAndReportsWhetherItCanBePlayed) {
    const KeptPathCase& c = GetParam();
    make_picture_dir({"ONE.GRF", "TWO.GRF", "SHOT.PCX"});
    game_settings.picture_source = c.source;
    std::strcpy(game_settings.picture_path, c.current_path);
    // Row 0 is the title line; choosing it counts as no pick, the same as a cancel.
    play({c.choose_title ? choose(0) : cancel_menu()});
    EXPECT_EQ(choose_picture(), c.result);
    EXPECT_STREQ(game_settings.picture_path, c.current_path);
    EXPECT_EQ(game_flags.puzzle_over, 0);
    EXPECT_TRUE(player_.finished());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooserKeepsPath,
    ::testing::Values(KeptPathCase{"title_line_with_a_picture_that_opens", 1, "TWO.GRF", true, 1},
                      KeptPathCase{"cancel_with_a_picture_that_opens", 1, "ONE.GRF", false, 1},
                      KeptPathCase{"cancel_with_a_missing_picture", 1, "GONE.GRF", false, 0},
                      // The current picture plays as the kind of its own name, whichever list was opened.
                      KeptPathCase{"pcx_list_cancelled_over_a_grf_picture", 0, "ONE.GRF", false, 1},
                      KeptPathCase{"grf_list_cancelled_over_a_pcx_picture", 1, "SHOT.PCX", false, 1},
                      KeptPathCase{"pcx_list_cancelled_over_a_missing_pcx_picture", 0, "GONE.PCX", false, 0},
                      KeptPathCase{"pcx_list_title_over_a_pcx_picture", 0, "SHOT.PCX", true, 1}),
    CaseName());

// Source 5 gets the PCX listing just as 0 does. In that case the file called PCX has no extension
// and is not taken for a picture.
struct NoFileCase {
    const char* name;
    uint8_t source;
    std::vector<std::string> files;
    const char* message;
};

class ChooserNoFile : public ChooserTest, public ::testing::WithParamInterface<NoFileCase> {};

TEST_P(ChooserNoFile, MessageAndNoMenu) {
    const NoFileCase& c = GetParam();
    make_picture_dir(c.files);
    game_settings.picture_source = c.source;
    play({any_key()});
    EXPECT_EQ(choose_picture(), 0);
    // The whole list is compared, so a second message would fail the test too.
    EXPECT_EQ(trace_.statuses(), std::vector<std::string>{c.message});
    EXPECT_TRUE(menus_opened().empty());
    EXPECT_STREQ(game_settings.picture_path, "TESSARO.GRF");
    EXPECT_TRUE(player_.finished());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooserNoFile,
    ::testing::Values(
        NoFileCase{"empty_directory_grf", 1, {}, "NO GRF FILE FOUND:PRESS ANY KEY"},
        NoFileCase{"only_pcx_files_grf", 1, {"A.PCX", "B.PCX"}, "NO GRF FILE FOUND:PRESS ANY KEY"},
        NoFileCase{"only_grf_files_pcx", 0, {"A.GRF"}, "NO PCX FILE FOUND:PRESS ANY KEY"},
        NoFileCase{"other_files_pcx", 5, {"README.TXT", "PCX"}, "NO PCX FILE FOUND:PRESS ANY KEY"}),
    CaseName());

TEST_F(ChooserTest, PcxListingHasTheSameTitle) {
    make_picture_dir({"ONE.GRF", "SHOT.PCX", "PHOTO.PCX"});
    game_settings.picture_source = 0;
    play({choose_text("PHOTO")});
    EXPECT_EQ(choose_picture(), 1);
    const auto menus = menus_opened();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].front(), title);
    // Row 0 is skipped as the title. Two names do not fill a page, so no MORE row follows, and the
    // set leaves their order open.
    EXPECT_EQ(std::set<std::string>(menus[0].begin() + 1, menus[0].end()),
              (std::set<std::string>{"SHOT", "PHOTO"}));
    EXPECT_STREQ(game_settings.picture_path, "PHOTO.PCX");
}

TEST_F(ChooserTest, DirectoryNamedLikeAPictureIsReportedAndThePictureKept) {
    make_picture_dir({"REAL.GRF"}, {"FOLDER.GRF"});
    std::strcpy(game_settings.picture_path, "REAL.GRF");
    // The directory is listed like a file and fails only when picked. The extra key answers the
    // message, and the result is still 1 because REAL.GRF opens.
    play({choose_text("FOLDER"), any_key()});
    EXPECT_EQ(choose_picture(), 1);
    EXPECT_STREQ(game_settings.picture_path, "REAL.GRF");
    EXPECT_EQ(game_flags.puzzle_over, 0);
    EXPECT_EQ(trace_.statuses().back(), "CANNOT OPEN FOLDER.GRF:PRESS ANY KEY");
    EXPECT_TRUE(player_.finished());
}

TEST_F(ChooserTest, PictureRemovedWhileTheListIsOpen) {
    const auto dir = make_picture_dir({"KEEP.GRF", "LOSE.GRF"});
    std::strcpy(game_settings.picture_path, "KEEP.GRF");
    // The removal runs before the choice is made, when LOSE is already in the open list. The
    // lambda holds its own copy of dir.
    play({then_run([dir] { std::filesystem::remove(dir / "LOSE.GRF"); }), choose_text("LOSE"), any_key()});
    EXPECT_EQ(choose_picture(), 1);
    EXPECT_STREQ(game_settings.picture_path, "KEEP.GRF");
    EXPECT_EQ(game_flags.puzzle_over, 0);
    EXPECT_EQ(trace_.statuses().back(), "CANNOT OPEN LOSE.GRF:PRESS ANY KEY");
}

TEST_F(ChooserTest, PicturesVanishingBetweenPagesEndWithTheNoFileMessage) {
    const auto dir = make_picture_dir(numbered_files(16, ".GRF"));
    // The first MORE leads to page 2, which holds the sixteenth name. The files go while that page
    // is open, so the second MORE finds none left and the message appears instead of a third menu.
    play({choose_last(), then_run([dir] {
              for (const std::string& file : numbered_files(16, ".GRF"))
                  std::filesystem::remove(dir / file);
          }),
          choose_last(), any_key()});
    EXPECT_EQ(choose_picture(), 0);
    EXPECT_EQ(trace_.statuses().back(), "NO GRF FILE FOUND:PRESS ANY KEY");
    EXPECT_EQ(menus_opened().size(), 2u);
    EXPECT_TRUE(player_.finished());
}

TEST_F(ChooserTest, LongHostNamesAreListedAndOpenUnderTheirAlias) {
    make_picture_dir({"a picture with a long name.grf"});
    // The alias is not known beforehand, so the name is chosen by row: 1 is the first below the
    // title.
    play({choose(1)});
    EXPECT_EQ(choose_picture(), 1);
    const std::string path = game_settings.picture_path;
    // Twelve characters are the longest DOS name: eight, a dot and three.
    EXPECT_LE(path.size(), 12u);
    EXPECT_NE(path.find('~'), std::string::npos);
    EXPECT_EQ(path.substr(path.size() - 4), ".GRF");
    EXPECT_EQ(game_flags.puzzle_over, 1);
}
