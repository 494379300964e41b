/*
 * Opens the speaker on a helper thread, which hands it over through opened_; audio_ is set only
 * after the join, so neither needs a lock.
 */
#include "host/sdl/sdl_sound.h"

#include <algorithm>

#include "platform/host.h"

void SdlSound::start_opening() {
    if (audio_ || opener_.joinable()) return;
    opener_ = std::thread([this] {
        opened_ = std::make_unique<SpeakerAudio>();
        // What SDL kept for this thread (its error message) goes with it.
        SDL_TLSCleanup();
    });
}

SpeakerAudio& SdlSound::speaker() {
    if (audio_) return *audio_;
    start_opening();
    opener_.join();
    audio_ = std::move(opened_);
    if (!audio_->open()) audio_->say_silent();
    return *audio_;
}

void SdlSound::rest_if_due() {
    if (audio_) audio_->rest_if_due();
}

int64_t SdlSound::with_rest(int64_t until_us, int64_t now_us) const {
    const int64_t due = audio_ ? audio_->rest_due_us() : -1;
    if (due < 0) return until_us;
    // Only the time left is carried between the clocks: 300000 left gives now_us + 300000, overdue
    // gives now_us.
    const int64_t rest = now_us + std::max<int64_t>(due - SpeakerAudio::wall_us(), 0);
    return until_us == no_deadline ? rest : std::min(until_us, rest);
}

void SdlSound::close() {
    // The thread writes opened_, so it must end before the reset.
    if (opener_.joinable()) opener_.join();
    opened_.reset();
    audio_.reset();
}
