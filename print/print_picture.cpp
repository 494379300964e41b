#include "print/print_picture.h"

#include <memory>
#include <new>

#include "app/records/display.h"
#include "app/records/game_state.h"
#include "board/records/board.h"
#include "pictures/show_picture.h"
#include "platform/graphics/graphics.h"
#include "print/print_report.h"
#include "print/screen_print.h"

namespace {
using ScreenCopy = std::unique_ptr<uint8_t[]>;

// The whole screen, or nothing when there is no memory for it (the print then leaves the complete
// picture on the screen, as the DOS behaviour did).
ScreenCopy copy_screen() {
    const unsigned size = imagesize(0, 0, screen_metrics.max_x, screen_metrics.max_y);
    if (size == 0) return nullptr;
    ScreenCopy copy(new (std::nothrow) uint8_t[size]);
    if (copy) getimage(0, 0, screen_metrics.max_x, screen_metrics.max_y, copy.get());
    return copy;
}
}  // namespace

void print_picture(uint8_t port) {
    const ScreenCopy board_screen = board_buffers_ready() ? copy_screen() : nullptr;
    show_picture(game_settings.picture_path);
    screen_print(0, 0, screen_metrics.max_x, screen_metrics.max_y, port);
    if (board_screen) putimage(0, 0, board_screen.get(), COPY_PUT);
    report_print(port);
}
