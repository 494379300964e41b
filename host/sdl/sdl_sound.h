// The speaker's sound device for the desktop host. It opens on a thread of its own once the window
// shows (opening it can take longer than drawing the first frames); the first sound waits for it.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "host/sdl/speaker_audio.h"

class SdlSound {
  public:
    SdlSound() = default;
    ~SdlSound() { close(); }
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void start_opening();
    // The device, opened (or silent, said once) by the time this returns.
    SpeakerAudio& speaker();
    // Closes the device when the speaker has been silent long enough; the next sound opens it again.
    void rest_if_due();
    // Until `until_us` (wall time, as `now_us` counts; no_deadline: for ever), or earlier if the
    // device may rest before it.
    int64_t with_rest(int64_t until_us, int64_t now_us) const;
    void close();

  private:
    std::unique_ptr<SpeakerAudio> audio_;
    std::unique_ptr<SpeakerAudio> opened_;  // set by the opening thread
    std::thread opener_;
};
