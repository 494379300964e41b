#include "host/player/photo_picture.h"

#include "tools/pcxmake/pcx_encode.h"

namespace {
// The bundled photographs' display type: the picture the puzzle is cut from.
constexpr int display_type = 5;
constexpr bool crop_to_screen = true;
}  // namespace

std::vector<uint8_t> photo_picture(const RgbPicture& photo) {
    PcxTarget target;
    pcx_target(display_type, &target);
    return encode_pcx(fit_picture(photo, target, crop_to_screen), target);
}
