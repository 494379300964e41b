/*
 * Turns decoded pixels into a picture file and reports the outcome as text in the caller's buffer.
 * page_import_photo checks its input, collects the names taken in both directories and hands the
 * encoded picture to write_new. The same string carries either the new name or the reason for
 * failure, and the returned number tells which.
 */
#include "host/player/photo_import_page.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "host/player/import_names.h"
#include "host/player/photo_picture.h"
#include "tools/pcxmake/photo_input.h"

namespace fs = std::filesystem;

namespace {
int answered(int result, const std::string& text, char* answer, size_t answer_size) {
    if (answer != nullptr && answer_size > 0) {
        // One byte is held back for the terminator: with 8 bytes, SAILBOAT.PCX is cut to SAILBOA.
        const size_t length = std::min(text.size(), answer_size - 1);
        std::memcpy(answer, text.data(), length);
        answer[length] = '\0';
    }
    return result;
}

// The picture under the first free name, or the reason it was not written.
bool write_new(const std::string& dir, const std::string& stem, const std::vector<uint8_t>& pcx,
               const std::set<std::string>& taken, std::string* name) {
    for (int number = 1; number < most_import_numbers; ++number) {
        *name = numbered_pcx_name(stem, number);
        // Opening the stream below empties a file that exists, so a taken name has to be passed
        // over before that.
        if (taken.count(*name) != 0) continue;
        const fs::path path = fs::path(dir) / *name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pcx.data()), static_cast<std::streamsize>(pcx.size()));
        // Closing writes out what is still buffered, so only the test after it shows whether all
        // the bytes were taken.
        out.close();
        if (out) return true;
        std::error_code ec;
        // Removes the partial file, which would otherwise stay as a broken picture and occupy the
        // name.
        fs::remove(path, ec);
        *name = "cannot write in " + dir;
        return false;
    }
    *name = "no free name for " + stem + " in " + dir;
    return false;
}
}  // namespace

int page_import_photo(const char* file_name, const uint8_t* rgb, int width, int height, const char* dir,
                      const char* other_dir, char* answer, size_t answer_size) {
    if (file_name == nullptr || dir == nullptr || other_dir == nullptr)
        return answered(0, "no file or folder named", answer, answer_size);
    const std::string file = file_name;
    // Comes before the test of rgb, so a caller may pass null pixels and still be told the size is
    // the reason.
    if (width > photo_longest_side || height > photo_longest_side) {
        return answered(0,
                        file + " is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; at most " + std::to_string(photo_longest_side) + " a side)",
                        answer, answer_size);
    }
    if (rgb == nullptr || width <= 0 || height <= 0)
        return answered(0, file + " holds no picture", answer, answer_size);
    RgbPicture photo;
    photo.width = width;
    photo.height = height;
    // Three bytes a pixel; the cast makes the whole product a size_t instead of an int.
    photo.rgb.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
    std::set<std::string> taken;
    add_dos_names(dir, &taken);
    add_dos_names(other_dir, &taken);
    std::string name;
    const bool written = write_new(dir, import_stem(file), photo_picture(photo), taken, &name);
    return answered(written ? 1 : 0, name, answer, answer_size);
}
