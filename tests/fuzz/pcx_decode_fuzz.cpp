// Fuzz target: any bytes through the PCX decoder, within a small screen (clipping works the same at
// any size, and small keeps the runs fast). Nothing may read or write outside a buffer; the verdict
// agrees with a reading of the header's fixed fields and of the layouts docs/pcx.md lists; the part
// kept is the picture's top left within the limit, the same part a larger limit keeps. What the
// display does with the colours is pcx_colors_fuzz's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "platform/kit/pcx_decode.h"

namespace {

constexpr int screen_width = 160, screen_height = 100;

// --- the header as the format lays it out ---

int word_at(const uint8_t* data, size_t at) {
    return data[at] | data[at + 1] << 8;
}

// 1 bit in 1 to 4 planes; 2, 4 or 8 bits packed in one plane; 8 bits in 3 planes (and a fourth that
// is left out).
bool documented_layout(int bits, int planes) {
    return (bits == 1 && planes >= 1 && planes <= 4) ||
           (planes == 1 && (bits == 2 || bits == 4 || bits == 8)) ||
           (bits == 8 && (planes == 3 || planes == 4));
}

void check_verdict(const uint8_t* data, size_t size, PcxError error, const PcxPicture& picture) {
    if (size < pcx_header_size) {
        FUZZ_CHECK(error == PcxError::unreadable, "a file of %zu bytes read as more than its header", size);
        return;
    }
    if (data[0] != pcx_manufacturer) {
        FUZZ_CHECK(error == PcxError::not_pcx, "first byte %d taken for a PCX file", data[0]);
        return;
    }
    const int xmin = word_at(data, 4), ymin = word_at(data, 6), xmax = word_at(data, 8),
              ymax = word_at(data, 10);
    const int bits = data[3], planes = data[65];
    if (data[2] > 1 || xmax < xmin || ymax < ymin || !documented_layout(bits, planes)) {
        FUZZ_CHECK(error == PcxError::unsupported,
                   "encoding %d, %d bits in %d planes, %d..%d x %d..%d decoded", data[2], bits, planes, xmin,
                   xmax, ymin, ymax);
        return;
    }
    if (error != PcxError::none) return;
    FUZZ_CHECK(picture.width == std::min(xmax - xmin + 1, screen_width) &&
                   picture.height == std::min(ymax - ymin + 1, screen_height),
               "kept %d x %d of a %d x %d picture", picture.width, picture.height, xmax - xmin + 1,
               ymax - ymin + 1);
}

// The pixels of `small` are the top-left part of those of `large`.
void check_same_corner(const PcxPicture& small, const PcxPicture& large) {
    const size_t pixel_bytes = small.colors == PcxColors::rgb ? 3 : 1;
    for (int y = 0; y < small.height; ++y) {
        const auto row =
            small.pixels.begin() + static_cast<long>(static_cast<size_t>(y) * small.width * pixel_bytes);
        const auto large_row =
            large.pixels.begin() + static_cast<long>(static_cast<size_t>(y) * large.width * pixel_bytes);
        FUZZ_CHECK(std::equal(row, row + static_cast<long>(small.width * pixel_bytes), large_row),
                   "row %d differs with a larger limit", y);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcxMemorySource source(data, size);
    PcxPicture picture;
    const PcxError error = pcx_decode(source, screen_width, screen_height, &picture);
    check_verdict(data, size, error, picture);
    if (error != PcxError::none) return 0;

    const size_t pixel_bytes = picture.colors == PcxColors::rgb ? 3 : 1;
    FUZZ_CHECK(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height * pixel_bytes,
               "%zu pixel bytes for %d x %d", picture.pixels.size(), picture.width, picture.height);
    if (picture.colors != PcxColors::rgb) {
        for (uint8_t index : picture.pixels)
            FUZZ_CHECK(index < picture.color_count, "colour %d of %d", index, picture.color_count);
    }
    PcxMemorySource again(data, size);
    PcxPicture larger;
    if (pcx_decode(again, 2 * screen_width, 2 * screen_height, &larger) == PcxError::none)
        check_same_corner(picture, larger);

    FUZZ_CHECK(pcx_rgb(picture).size() == static_cast<size_t>(picture.width) * picture.height * 3,
               "RGB of another size than %d x %d", picture.width, picture.height);
    return 0;
}
