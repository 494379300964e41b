#include "sound/tune_loops.h"

#include <cstddef>

#include "app/records/game_state.h"
#include "input/records/mouse.h"
#include "platform/devices/clock.h"
#include "platform/kit/kit.h"
#include "platform/recording/trace.h"
#include "platform/services/console.h"
#include "platform/services/keyboard_services.h"
#include "ui/records/status_line.h"

namespace {
constexpr unsigned title_end_pause_ms = 500;

int play_string(const Tune& tune, size_t index) {
    const char* text = tune.strings[index];
    TraceEvent("play").field("tune", tune.name).field("index", static_cast<long>(index)).field("text", text);
    return kit_play(text);
}

// The player wants the tune to stop: a key is waiting or, in mouse mode, a button event came. The
// key test goes first: as an input poll it also lets a click made during the string reach the
// record, so the click stops the tune after this string, not the next.
bool tune_interrupted() {
    const bool key_waiting = dos_key_waiting() != 0;
    return key_waiting || (game_settings.mouse_on == 1 && mouse_event->condition != 0);
}
}  // namespace

void title_tune_loop(const Tune& tune) {
    if (game_settings.mouse_on == 1) {
        mouse_show();
        mouse_event->condition = 0;
    }
    for (size_t i = 0; i < tune.strings.size(); ++i) {
        if (play_string(tune, i) != 0 || tune_interrupted()) break;
    }
    if (game_settings.mouse_on == 1) {
        mouse_hide();
        let_buttons_go();
    }
    flush_keys();
    delay(title_end_pause_ms);
}

void victory_tune_loop(const Tune& tune) {
    if (game_settings.mouse_on == 1) mouse_event->condition = 0;
    if (game_settings.sound_on == 1) {
        for (size_t i = 0; i < tune.strings.size(); ++i) {
            if (play_string(tune, i) != 0) dos_print("Music Error\n");
            if (tune_interrupted()) break;
        }
    }
    // The click that stopped the tune is taken whole, so its release does not answer the prompt
    // that follows.
    if (game_settings.mouse_on == 1) let_buttons_go();
    flush_keys();
}
