// Fuzz target: any bytes as a photograph to import, PNG or JPEG, read as --import reads it. Nothing
// may read or write outside a buffer; a file that reads gives a picture whose pixels fill it, no
// larger than a photograph may be; one that does not gives a reason naming the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "tools/pcxmake/photo_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file in memory: the reader opens plain files by name only.
    const int fd = memfd_create("photo", MFD_CLOEXEC);
    if (fd < 0) return 0;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    RgbPicture photo;
    std::string error;
    if (read_photo(path, &photo, &error)) {
        FUZZ_CHECK(photo.width > 0 && photo.height > 0, "a picture of %d x %d", photo.width, photo.height);
        FUZZ_CHECK(photo.width <= 16384 && photo.height <= 16384, "a picture of %d x %d", photo.width,
                   photo.height);
        FUZZ_CHECK(photo.rgb.size() == static_cast<size_t>(photo.width) * photo.height * 3,
                   "%zu bytes of pixels for %d x %d", photo.rgb.size(), photo.width, photo.height);
        FUZZ_CHECK(error.empty(), "a reason for a photograph that read: %s", error.c_str());
    } else {
        FUZZ_CHECK(error.find(path) != std::string::npos, "a reason that does not name the file: %s",
                   error.c_str());
    }
    close(fd);
    return 0;
}
