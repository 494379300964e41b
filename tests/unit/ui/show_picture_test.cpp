#include "pictures/show_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "platform/services/dos_files.h"
#include "ui_fixture.h"

struct KindCase {
    const char* path;
    bool pcx;
    bool grf;
};

class PictureKindByName : public ::testing::TestWithParam<KindCase> {};

TEST_P(PictureKindByName, OnlyTheWholeLastExtensionCountsInAnyCase) {
    const KindCase& c = GetParam();
    EXPECT_EQ(is_pcx_path(c.path), c.pcx) << c.path;
    EXPECT_EQ(has_extension(c.path, ".PCX"), c.pcx) << c.path;
    EXPECT_EQ(has_extension(c.path, ".GRF"), c.grf) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureKindByName,
    ::testing::Values(KindCase{"SHOT.PCX", true, false}, KindCase{"shot.pcx", true, false},
                      KindCase{"A.B.PCX", true, false}, KindCase{"SHOT.PCXX", false, false},
                      KindCase{"SHOT.PC", false, false}, KindCase{"PCX", false, false},
                      KindCase{"PCX.GRF", false, true}, KindCase{"Tessaro.Grf", false, true},
                      KindCase{"A.GRF.PCX", true, false}, KindCase{"SHOT.", false, false},
                      KindCase{".GRF", false, true}, KindCase{"", false, false}));

class ShowPictureTest : public UiTest {};

TEST_F(ShowPictureTest, PcxPictureIsNotShownAndSaysSo) {
    start_screen();
    game_settings.picture_source = 0;
    game_flags.picture_ready = 1;
    play({any_key()});
    show_picture("SHOT.PCX");
    EXPECT_EQ(game_flags.picture_ready, 0);
    EXPECT_EQ(trace_.statuses(), std::vector<std::string>{"PCX PICTURES CANNOT BE SHOWN:PRESS ANY KEY"});
    EXPECT_TRUE(trace_.of("picture").empty());
    EXPECT_TRUE(player_.finished());
}

TEST_F(ShowPictureTest, GrfPictureIsDrawnWhateverTheListAndLeavesReadyAlone) {
    start_screen();
    ASSERT_TRUE(dos_set_directory(std::string(TESSARO_SOURCE_DIR) + "/tests/e2e/fixtures"));
    for (const uint8_t source : {uint8_t{1}, uint8_t{0}}) {
        game_settings.picture_source = source;
        game_flags.picture_ready = 0;
        show_picture("PLAIN.GRF");
        EXPECT_EQ(game_flags.picture_ready, 0);
    }
    const auto pictures = trace_.of("picture");
    ASSERT_EQ(pictures.size(), 2u);
    for (const TraceRecord& picture : pictures) {
        EXPECT_EQ(picture.text.at("path"), "PLAIN.GRF");
        EXPECT_EQ(picture.text.at("kind"), "grf");
    }
}
