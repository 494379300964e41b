/*
 * Picks the title by the time passed in: a message leads until its end time, and from that moment
 * is ignored rather than cleared.
 */
#include "host/sdl/title_bar.h"

void TitleBar::show_message(const std::string& message, int64_t now_us) {
    message_ = message;
    message_until_us_ = now_us + message_us;
}

std::string TitleBar::text(int64_t now_us) const {
    if (message_.empty() || now_us >= message_until_us_) return usual_;
    return message_ + " - " + usual_;
}

int64_t TitleBar::changes_at_us(int64_t now_us) const {
    return !message_.empty() && now_us < message_until_us_ ? message_until_us_ : INT64_MAX;
}
