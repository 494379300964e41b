// tessaro --import: photographs of every kind and size made into PCX pictures that show them,
// under DOS names that never overwrite or hide a picture, and files that are no photograph or a
// directory that takes nothing refused with a message and nothing written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/player/picture_import.h"
#include "platform/formats/png_file.h"
#include "platform/kit/pcx_decode.h"
#include "support/file_text.h"
#include "support/fixture.h"
#include "support/import_run.h"
#include "support/jpeg_file.h"
#include "support/pipe_swap.h"

namespace fs = std::filesystem;

namespace {

// The photographs' four quarters: red, green, blue and white.
constexpr uint8_t quarter_rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// In the order of the colour table: top left, top right, bottom left, bottom right.
constexpr uint8_t quarter_grey[4] = {0, 90, 170, 255};

// The right half adds 1 and the lower half adds 2, so the bottom right quarter is 3. Doubling the
// coordinate instead of halving the size avoids rounding: with a height of 339, row 169 gives 338
// and is still in the upper half, while row 170 gives 340 and is in the lower.
int quarter(int x, int y, int w, int h) {
    return (x * 2 >= w ? 1 : 0) + (y * 2 >= h ? 2 : 0);
}

// Row by row from the top, one byte a pixel for grey and three for colour. The buffer must match
// the kind of picture it is handed to.
std::vector<uint8_t> quarters(int w, int h, bool grey) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int q = quarter(x, y, w, h);
            if (grey) {
                pixels.push_back(quarter_grey[q]);
            } else {
                pixels.insert(pixels.end(), quarter_rgb[q], quarter_rgb[q] + 3);
            }
        }
    }
    return pixels;
}

// With the error code a directory that does not exist gives an empty set instead of an exception.
// The test of directories that take nothing relies on this, as some of its directories are never
// made.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        names.insert(entry.path().filename().string());
    return names;
}

class ImportTest : public TessaroTest {
  protected:
    // The player's directory is left out here, so an import has to make it, parents included. A
    // test that needs pictures in it beforehand makes it itself.
    void SetUp() override {
        TessaroTest::SetUp();
        fs::create_directories(bundled_);
        fs::create_directories(sources_);
    }

    Import run(const std::vector<std::string>& files, const fs::path& player_dir) const {
        return run_import(files, player_dir.string(), bundled_.string());
    }

    // Returns the full path, since the import's messages repeat the path as it was given and the
    // tests compare them whole.
    std::string png(const std::string& name, int w, int h) const {
        PngRgb picture{w, h, quarters(w, h, false)};
        const std::string path = (sources_ / name).string();
        std::string error;
        EXPECT_TRUE(png_write_rgb(path, picture, PngWrite::replace, &error)) << error;
        return path;
    }

    // Set when the fixture is constructed, after its base class and before SetUp, which uses two
    // of the three.
    const fs::path player_ = temp_path("data/tessaro/pictures");
    const fs::path bundled_ = temp_path("bundled");
    const fs::path sources_ = temp_path("photos");
};

TEST_F(ImportTest, PhotographsOfEveryKindBecomePicturesThatShowThem) {
    struct Case {
        const char* file;
        // Each case carries its own encoder, already bound to a size and kind, and the loop only
        // has to supply the path.
        std::function<bool(const std::string&)> write;
        bool grey;
    };
    const auto jpeg = [](int w, int h, bool grey, bool progressive) {
        // Captures by value because the inner function runs long after the outer one has returned;
        // references to its parameters would dangle.
        return [=](const std::string& path) {
            return write_jpeg(path, JpegPhoto{w, h, grey, progressive, quarters(w, h, grey)});
        };
    };
    // CMYK as photo editors write it, inverted as its Adobe marker says (255 is no ink).
    const auto jpeg_cmyk = [](int w, int h) {
        return [=](const std::string& path) {
            JpegPhoto photo{w, h, false, false, {}};
            photo.cmyk = true;
            const std::vector<uint8_t> rgb = quarters(w, h, false);
            // With inverted inks the red, green and blue values serve directly as cyan, magenta
            // and yellow. A red pixel is stored as 255, 0, 0, 255: no cyan, full magenta and
            // yellow, no black.
            for (size_t i = 0; i < rgb.size(); i += 3)
                photo.pixels.insert(photo.pixels.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
            return write_jpeg(path, photo);
        };
    };
    const auto png_rgb = [](int w, int h) {
        return [=](const std::string& path) {
            std::string error;
            return png_write_rgb(path, PngRgb{w, h, quarters(w, h, false)}, PngWrite::replace, &error);
        };
    };
    const auto png_palette = [](int w, int h) {
        return [=](const std::string& path) {
            PngIndexed picture{w, h, {}, {}};
            // The index of a pixel is the number of its quarter, so the palette must list the
            // colours in that same order. At 4 x 2 the rows are 0 0 1 1 and 2 2 3 3.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    picture.indices.push_back(static_cast<uint8_t>(quarter(x, y, w, h)));
            }
            for (const auto& rgb : quarter_rgb)
                picture.palette.insert(picture.palette.end(), rgb, rgb + 3);
            std::string error;
            return png_write_indexed(path, picture, PngWrite::replace, &error);
        };
    };
    // Larger, smaller, upright and very wide sources, and one of exactly 640 x 339. All must come
    // out at that one size.
    const Case cases[] = {
        {"wide.jpg", jpeg(1600, 1200, false, false), false},
        {"portrait.jpeg", jpeg(300, 900, false, true), false},
        {"cmyk.jpg", jpeg_cmyk(800, 600), false},
        {"grey.jpg", jpeg(200, 200, true, false), true},
        {"screen.png", png_rgb(640, 339), false},
        {"panorama.png", png_rgb(3000, 400), false},
        {"tiny.png", png_palette(4, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (sources_ / c.file).string();
        ASSERT_TRUE(c.write(path));
        const Import import = run({path}, player_);
        EXPECT_EQ(import.status, 0) << import.err;
        EXPECT_EQ(import.err, "");
        const std::string name = fs::path(c.file).stem().string();
        // The stems are at most eight plain letters, so here the DOS name is just the stem in
        // capitals. The cast to unsigned char is needed because toupper is undefined for negative
        // values.
        std::string upper = name;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const fs::path written = player_ / (upper + ".PCX");
        EXPECT_EQ(import.out, path + ": imported as " + written.string() + "\n");

        const std::string bytes = read_text(written);
        PcxMemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        PcxPicture picture;
        ASSERT_EQ(pcx_decode(source, 640, 350, &picture), PcxError::none);
        // Fatal checks, since the samples below are addressed as rows of 640 pixels and would read
        // the wrong place, or past the end, at another size.
        ASSERT_EQ(picture.width, 640) << "the picture fills the EGA screen above the status line";
        ASSERT_EQ(picture.height, 339);
        const std::vector<uint8_t> rgb = pcx_rgb(picture);
        // The middle of each quarter shows the quarter's colour, as the screen's colours allow.
        for (int q = 0; q < 4; ++q) {
            // For quarter 3 this is column 480 and row 255, well away from the edges where scaling
            // mixes two colours.
            const int x = (q % 2) * 320 + 160, y = (q / 2) * 170 + 85;
            const uint8_t* shown = rgb.data() + (static_cast<size_t>(y) * 640 + x) * 3;
            for (int ch = 0; ch < 3; ++ch) {
                // A grey photograph must show the same level in all three channels. The allowance
                // of 48 leaves room for the nearest colour the picture can hold.
                const int wanted = c.grey ? quarter_grey[q] : quarter_rgb[q][ch];
                EXPECT_NEAR(shown[ch], wanted, 48) << "quarter " << q << " channel " << ch;
            }
        }
    }
    // The stems differ, so each case leaves exactly one picture and any extra name is a leftover.
    EXPECT_EQ(names_in(player_).size(), std::size(cases)) << "no temporary file left";
}

// Names as DOS takes them, a number in place of the last characters where either directory has
// the name already (in any case), and nothing that was there is changed.
TEST_F(ImportTest, NamesAreDosNamesAndNeverOverwriteOrHideAPicture) {
    fs::create_directories(player_);
    std::ofstream(player_ / "Beach.pcx") << "mine";
    std::ofstream(player_ / "LONGNAME.PCX") << "long";
    // With 2 to 9 taken the next number has two digits and pushes out one more letter: LONGNA10,
    // still eight characters.
    for (int n = 2; n <= 9; ++n)
        std::ofstream(player_ / ("LONGNAM" + std::to_string(n) + ".PCX")) << "long";
    std::ofstream(bundled_ / "KITTEN.PCX") << "bundled";
    struct Case {
        const char* file;
        const char* name;
    };
    // Order matters, because a name written earlier in the run counts as taken: beach.png gets
    // BEACH2, so Beach.PNG gets BEACH3. Spaces, tildes and leading dots are dropped before the cut
    // to eight, and a name with nothing left becomes PICTURE.
    const Case cases[] = {
        {"beach.png", "BEACH2.PCX"},
        {"Beach.PNG", "BEACH3.PCX"},
        {"kitten.png", "KITTEN2.PCX"},
        {"long name.png", "LONGNA10.PCX"},
        {"Holiday at the sea 2023.png", "HOLIDAYA.PCX"},
        {"a~b c.png", "ABC.PCX"},
        {".hidden.png", "HIDDEN.PCX"},
        {"\xe6\x97\xa5\xe6\x9c\xac.png", "PICTURE.PCX"},
        {"\xe6\x97\xa5.png", "PICTURE2.PCX"},
        {"same.png", "SAME.PCX"},
    };
    std::vector<std::string> files;
    std::string expected;
    for (const Case& c : cases) {
        files.push_back(png(c.file, 8, 8));
        expected += files.back() + ": imported as " + (player_ / c.name).string() + "\n";
    }
    // The same path given twice is imported twice, the second time under a number, and not skipped
    // or written over the first.
    files.push_back(files.back());
    expected += files.back() + ": imported as " + (player_ / "SAME2.PCX").string() + "\n";
    const Import import = run(files, player_);
    EXPECT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out, expected);
    EXPECT_EQ(read_text(player_ / "Beach.pcx"), "mine");
    EXPECT_EQ(read_text(player_ / "LONGNAME.PCX"), "long");
    EXPECT_EQ(read_text(bundled_ / "KITTEN.PCX"), "bundled");
    EXPECT_FALSE(fs::exists(player_ / "KITTEN.PCX")) << "the bundled kitten stays in view";
    EXPECT_EQ(names_in(bundled_), std::set<std::string>{"KITTEN.PCX"});
}

// Each file that is no photograph is named with the reason and gets nothing written; the others
// are imported all the same.
TEST_F(ImportTest, FilesThatAreNoPhotographsAreRefusedAndNothingIsWrittenForThem) {
    const std::string good = png("good.png", 16, 16);
    // The bytes of a good picture, so that cut.png starts as a true PNG and fails only for ending
    // after 60 bytes.
    const std::string png_bytes = read_text(good);
    struct Case {
        const char* file;
        std::string contents;  // "<dir>": a directory; "<none>": no file at all
        const char* reason;
    };
    // The JPEG start is built with its length of 10 because its fifth byte is zero; without the
    // length the string would end after four bytes.
    const Case cases[] = {
        {"notes.txt", "just some words\n", "is not a PNG or JPEG picture"},
        {"empty.png", "", "is not a PNG or JPEG picture"},
        {"cut.png", png_bytes.substr(0, 60), "cut.png"},
        {"cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "is not a readable JPEG"},
        {"folder.png", "<dir>", "is not a file"},
        {"missing.png", "<none>", "there is no file"},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        const fs::path path = sources_ / c.file;
        if (c.contents == "<dir>") {
            fs::create_directory(path);
        } else if (c.contents != "<none>") {
            std::ofstream(path, std::ios::binary) << c.contents;
        }
        files.push_back(path.string());
    }
    // The good file comes last, so its picture shows that the run went on past all the refusals.
    files.push_back(good);
    const Import import = run(files, player_);
    // One refused file is enough for status 2, even though another was imported.
    EXPECT_EQ(import.status, 2);
    std::istringstream lines(import.err);
    // One line for each refused file, in the order the files were given.
    for (const Case& c : cases) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << c.file;
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("nothing written"), std::string::npos) << line;
    }
    EXPECT_EQ(import.out, good + ": imported as " + (player_ / "GOOD.PCX").string() + "\n");
    EXPECT_EQ(names_in(player_), std::set<std::string>{"GOOD.PCX"});
}

// A picture directory that cannot be made or written to: one message, nothing imported, nothing
// left behind.
TEST_F(ImportTest, ADirectoryThatTakesNothingEndsTheImportWithAMessage) {
    const std::string photo = png("photo.png", 16, 16);
    // A plain file stands where a parent directory is needed, so "pictures" cannot be made beneath
    // it.
    std::ofstream(temp_path("a file")) << "in the way";
    struct Case {
        fs::path dir;
        const char* message;
    };
    // /sys takes no file even from the superuser.
    const Case cases[] = {
        {temp_path("a file") / "pictures", "cannot make the picture directory"},
        {"/sys/tessaro/pictures", "cannot make the picture directory"},
        {"/sys", "cannot write in /sys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.string());
        const std::set<std::string> before = names_in(c.dir);
        // Two photographs, so that a message for each file would show up as two lines.
        const Import import = run({photo, photo}, c.dir);
        EXPECT_EQ(import.status, 2);
        EXPECT_EQ(import.out, "");
        EXPECT_NE(import.err.find(c.message), std::string::npos) << import.err;
        // The first line end found is also the last character, which holds only for exactly one
        // line.
        EXPECT_EQ(import.err.find('\n'), import.err.size() - 1) << "one message: " << import.err;
        EXPECT_EQ(names_in(c.dir), before);
    }
    EXPECT_EQ(read_text(temp_path("a file")), "in the way");
}

// The photograph swapped for a named pipe and back while it is imported: every import comes back
// at once, with the picture or with the file refused, never waiting for a writer of the pipe.
TEST_F(ImportTest, APhotographSwappedForAPipeNeverBlocksTheImport) {
    const std::string photo = png("photo.png", 16, 16);
    // The swapping helper gets the contents along with the path, so that the photograph can be put
    // back.
    const std::string contents = read_text(photo);
    // Only the import's success is passed on. The player's directory is not emptied between
    // attempts, so each success adds a picture under a new number.
    const SwapOutcome outcome = attempts_while_swapped_with_a_pipe(
        photo, contents, [&] { return run({photo}, player_).status == 0; }, 100);
    ASSERT_TRUE(outcome.finished) << "an import waited on the pipe";
    // Only some have to succeed here, since an import that meets the pipe may rightly refuse it.
    EXPECT_GT(outcome.succeeded, 0) << "the plain file should import between swaps";
    EXPECT_GT(outcome.held, 0);
    // While the plain file is held in place there is no such excuse, so every one of these must
    // succeed; the check above makes sure there were some.
    EXPECT_EQ(outcome.held_succeeded, outcome.held)
        << "the plain file held in place should import every time";
}

}  // namespace
