// The page's import of photographs the browser decoded: the same pictures under the same names as
// tessaro --import makes of the same pixels, and sizes or folders that take nothing refused with
// the reason and nothing written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/player/photo_import_page.h"
#include "host/player/picture_import.h"
#include "platform/formats/png_file.h"
#include "support/file_text.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// A photograph with something in it: a gradient with a bright square.
std::vector<uint8_t> photo_pixels(int w, int h) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool square = x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2;
            rgb.push_back(static_cast<uint8_t>(square ? 250 : x * 255 / w));
            rgb.push_back(static_cast<uint8_t>(square ? 240 : y * 255 / h));
            rgb.push_back(static_cast<uint8_t>(square ? 30 : 128));
        }
    }
    return rgb;
}

struct PageAnswer {
    int result;
    std::string text;
};

PageAnswer page_import(const std::string& file, const std::vector<uint8_t>& rgb, int w, int h,
                       const fs::path& dir, const fs::path& other, size_t answer_size = 256) {
    std::vector<char> answer(answer_size, 'x');
    const int result = page_import_photo(file.c_str(), rgb.empty() ? nullptr : rgb.data(), w, h, dir.c_str(),
                                         other.c_str(), answer.data(), answer.size());
    return {result, answer_size == 0 ? "" : std::string(answer.data())};
}

class PageImportTest : public TessaroTest {
  protected:
    void SetUp() override {
        TessaroTest::SetUp();
        for (const fs::path& dir : {player_, bundled_, page_, saved_, sources_})
            fs::create_directories(dir);
    }

    int native_import(const std::string& path) const {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = import_pictures({path}, player_.string(), bundled_.string(), out, err);
        std::fclose(out);
        std::fclose(err);
        return status;
    }

    // The same file in the native import's two folders and in the page's two.
    void put(const std::string& name, const std::string& text, bool bundled) const {
        std::ofstream(bundled ? bundled_ / name : player_ / name) << text;
        std::ofstream(bundled ? page_ / name : saved_ / name) << text;
    }

    const fs::path player_ = temp_path("player");
    const fs::path bundled_ = temp_path("bundled");
    const fs::path page_ = temp_path("page/pictures");
    const fs::path saved_ = temp_path("page/saved");
    const fs::path sources_ = temp_path("photos");
};

// Photographs of several shapes under names DOS must shorten or number: the page writes the bytes
// and the name --import writes for the same pixels.
TEST_F(PageImportTest, SamePicturesUnderTheSameNamesAsTheImport) {
    put("BEACH.PCX", "mine", false);
    put("KITTEN.PCX", "bundled", true);
    struct Case {
        const char* file;
        int w, h;
        const char* name;
    };
    const Case cases[] = {
        {"beach.jpg", 64, 48, "BEACH2.PCX"},
        {"Beach.PNG", 48, 64, "BEACH3.PCX"},
        {"kitten.jpeg", 100, 20, "KITTEN2.PCX"},
        {"Holiday at the sea.png", 7, 5, "HOLIDAYA.PCX"},
        {"a~b c.jpg", 640, 350, "ABC.PCX"},
        {"\xe6\x97\xa5.png", 1, 1, "PICTURE.PCX"},
        {"Holiday at the sea.jpg", 30, 30, "HOLIDAY2.PCX"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> rgb = photo_pixels(c.w, c.h);
        const std::string source = (sources_ / (std::string(c.file) + ".png")).string();
        std::string error;
        ASSERT_TRUE(png_write_rgb(source, PngRgb{c.w, c.h, rgb}, PngWrite::replace, &error)) << error;
        // --import names by the file's own name: the photograph keeps its name in its own folder.
        const fs::path named = sources_ / c.file;
        fs::rename(source, named);
        ASSERT_EQ(native_import(named.string()), 0) << c.file;
        const PageAnswer page = page_import(c.file, rgb, c.w, c.h, page_, saved_);
        ASSERT_EQ(page.result, 1) << c.file << ": " << page.text;
        EXPECT_EQ(page.text, c.name) << c.file;
        ASSERT_TRUE(fs::exists(player_ / c.name)) << c.file;
        EXPECT_EQ(read_text(page_ / c.name), read_text(player_ / c.name)) << c.file << ": the same picture";
        // The page's store keeps a copy among the saved ones, as the page does after each import.
        fs::copy_file(page_ / c.name, saved_ / c.name);
    }
    EXPECT_EQ(read_text(saved_ / "BEACH.PCX"), "mine");
    EXPECT_EQ(read_text(page_ / "KITTEN.PCX"), "bundled");
}

TEST_F(PageImportTest, WhatTakesNothingIsRefusedWithTheReasonAndNothingWritten) {
    const std::vector<uint8_t> small = photo_pixels(4, 4);
    struct Case {
        const char* what;
        int w, h;
        bool pixels;
        fs::path dir;
        const char* reason;
    };
    const Case cases[] = {
        {"too wide", 16385, 1, true, page_, "too large (16385 x 1 pixels; at most 16384 a side)"},
        {"too tall", 1, 16385, true, page_, "too large (1 x 16385 pixels; at most 16384 a side)"},
        {"too large, not decoded", 20000, 3, false, page_,
         "too large (20000 x 3 pixels; at most 16384 a side)"},
        {"too large, not decoded", 20000, 3, false, page_,
         "too large (20000 x 3 pixels; at most 16384 a side)"},
        {"no width", 0, 4, true, page_, "holds no picture"},
        {"negative height", 4, -4, true, page_, "holds no picture"},
        {"no pixels", 4, 4, false, page_, "holds no picture"},
        {"no folder", 4, 4, true, page_ / "gone", "cannot write in"},
    };
    for (const Case& c : cases) {
        const PageAnswer page =
            page_import("photo.jpg", c.pixels ? small : std::vector<uint8_t>{}, c.w, c.h, c.dir, saved_);
        EXPECT_EQ(page.result, 0) << c.what;
        EXPECT_NE(page.text.find(c.reason), std::string::npos) << c.what << ": " << page.text;
        EXPECT_TRUE(fs::is_empty(page_)) << c.what;
        EXPECT_TRUE(fs::is_empty(saved_)) << c.what;
    }
    // An answer too long for its room is cut short and still ends.
    const PageAnswer cut = page_import("photo.jpg", small, 16385, 4, page_, saved_, 8);
    EXPECT_EQ(cut.text, "photo.j");
    EXPECT_EQ(page_import("photo.jpg", small, 4, 4, page_, saved_, 4).text, "PHO");
    EXPECT_TRUE(fs::exists(page_ / "PHOTO.PCX"));
}

}  // namespace
