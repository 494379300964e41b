// Photographs that would cost an import unbounded memory or CPU, and photographs cut short: each
// imports within 64 MB, or is refused with a message that says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/hostile_photos.h"
#include "support/import_run.h"
#include "support/jpeg_file.h"

namespace fs = std::filesystem;

namespace {

// 67,108,864 bytes. A picture of 16384 x 16384 at three bytes a pixel would take 805,306,368, so
// an import that holds all of it decoded cannot pass.
constexpr size_t most_memory = 64u * 1024 * 1024;

class HostilePhotoTest : public TessaroTest {
  protected:
    Import run(const std::string& file) const { return run_import({file}, player_.string(), ""); }

    std::string write(const std::string& name, const std::string& bytes) const {
        const fs::path path = temp_path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // A failed write is recorded as a test failure but the path is still returned, because a fatal
    // assertion cannot be used in a function that returns a value.
    std::string jpeg(const std::string& name, const JpegPhoto& photo) const {
        const std::string path = temp_path(name).string();
        EXPECT_TRUE(write_jpeg(path, photo));
        return path;
    }

    const fs::path player_ = temp_path("pictures");
};

TEST_F(HostilePhotoTest, EveryPhotographImportsInBoundedMemoryOrIsRefusedSayingWhy) {
    JpegPhoto camera{1600, 1200, false, false, {}};
    // Three bytes a pixel, 5,760,000 in all, every one the same mid grey.
    camera.pixels.assign(1600u * 1200 * 3, 128);
    const std::string camera_path = jpeg("camera.jpg", camera);
    std::ifstream camera_file(camera_path, std::ios::binary);
    std::string camera_bytes((std::istreambuf_iterator<char>(camera_file)), std::istreambuf_iterator<char>());
    // A grey picture takes one byte a pixel, hence 256 for 16 x 16. Its 300 scans are over the
    // limit of 256 that the refusal names.
    JpegPhoto scans{16, 16, true, true, std::vector<uint8_t>(256, 77)};
    scans.scans = 300;
    struct Case {
        const char* name;
        // A function and not a finished file, so that each file is made only when its turn comes.
        std::function<std::string()> make;  // the file's path
        const char* refusal;                // "" when it imports
    };
    const Case cases[] = {
        {"a PNG of zeros, 16384 x 16384", [&] { return write("zeros.png", zero_png(16384, 16384, false)); },
         ""},
        {"an interlaced PNG of zeros, 4096 x 4096",
         [&] { return write("interlaced.png", zero_png(4096, 4096, true)); }, ""},
        {"a PNG claiming 16385 x 16", [&] { return write("wide.png", zero_png(16385, 16, false)); },
         "too large (16385 x 16 pixels"},
        {"a baseline JPEG of 16384 x 16384", [&] { return write("blank.jpg", blank_jpeg(16384, 16384)); },
         ""},
        {"the same cut to 312 bytes",
         [&] { return write("blank312.jpg", blank_jpeg(16384, 16384).substr(0, 312)); }, "cut short"},
        {"a photograph cut to a fifth",
         [&] { return write("fifth.jpg", camera_bytes.substr(0, camera_bytes.size() / 5)); }, "cut short"},
        {"a progressive JPEG of 10000 empty scans claiming 16384 x 16384",
         [&] { return write("scans.jpg", empty_scans_jpeg(16384, 16384, 10000)); }, "too large to import"},
        {"a progressive JPEG of 10000 empty scans, 64 x 64",
         [&] { return write("small_scans.jpg", empty_scans_jpeg(64, 64, 10000)); }, "not a readable JPEG"},
        {"a progressive JPEG of 300 scans", [&] { return jpeg("many.jpg", scans); }, "more than 256 scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the picture from the first case would still be there, and the check for
        // ZEROS.PCX in the refused cases would fail.
        fs::remove_all(player_);
        // The file is made before the measuring starts, so the memory spent on building it is not
        // charged to the import.
        const std::string path = c.make();
        Import import;
        const size_t peak = peak_memory_growth([&] { import = run(path); });
        // The limit holds for refused files too: a refusal that comes after a large allocation
        // still fails.
        EXPECT_LE(peak, most_memory) << "MB: " << peak / (1024 * 1024);
        if (*c.refusal == '\0') {
            EXPECT_EQ(import.status, 0) << import.err;
            EXPECT_EQ(import.err, "");
        } else {
            EXPECT_EQ(import.status, 2);
            // The message must name the file as it was given and also carry the reason.
            EXPECT_NE(import.err.find(path), std::string::npos) << import.err;
            EXPECT_NE(import.err.find(c.refusal), std::string::npos) << import.err;
            EXPECT_FALSE(fs::exists(player_ / "ZEROS.PCX"));
        }
    }
    // The same photograph uncut goes through, which shows that the fifth of it was refused for
    // being cut and not for what it holds.
    EXPECT_EQ(run(camera_path).status, 0) << "the whole photograph imports";
}

}  // namespace
