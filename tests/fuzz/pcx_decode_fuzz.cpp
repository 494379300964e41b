// Fuzz target: any bytes through the PCX decoder, within a small screen (clipping works the same at
// any size, and small keeps the runs fast), then onto sixteen chosen colours with the display's
// dithering. Nothing may read or write outside a buffer, and the
// pixels kept never exceed the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/kit/pcx_colors.h"
#include "platform/kit/pcx_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int screen_width = 160, screen_height = 100;
    PcxMemorySource source(data, size);
    PcxPicture picture;
    if (pcx_decode(source, screen_width, screen_height, &picture) != PcxError::none) return 0;
    if (picture.width > screen_width || picture.height > screen_height) std::abort();
    const std::vector<uint8_t> rgb = pcx_rgb(picture);
    if (rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) std::abort();
    uint8_t values[16];
    std::vector<uint8_t> out(rgb.size() / 3);
    dither_to_chosen_ega(rgb.data(), picture.width, picture.height, values, out.data());
    for (uint8_t c : out)
        if (c > 15) std::abort();
    return 0;
}
