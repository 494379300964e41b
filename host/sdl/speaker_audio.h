// The PC speaker through an SDL audio device. Each change is placed at the audio sample of its
// emulated time plus a fixed latency; the square wave is made in the audio callback.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/speaker_wave.h"

class SpeakerAudio {
  public:
    // Opens the default device; without one the speaker stays silent (`open()` is false, `error`
    // says why).
    SpeakerAudio();
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    bool open() const { return device_ != 0; }
    const std::string& error() const { return error_; }

    void changed(int64_t t_us, bool on, uint16_t divisor);

    static constexpr int64_t latency_us = 50'000;

  private:
    struct Change {
        int64_t sample;
        bool on;
        uint16_t divisor;
    };

    static void callback(void* self, Uint8* stream, int bytes);
    void fill(int16_t* out, size_t count);

    SDL_AudioDeviceID device_ = 0;
    std::string error_;
    int rate_ = 44100;
    std::unique_ptr<SpeakerWave> wave_;
    // Shared with the callback, under the device lock.
    std::deque<Change> queue_;
    int64_t rendered_ = 0;  // samples handed to the device so far
    // Emulated time `anchor_us_` sounds at sample `anchor_sample_`.
    bool anchored_ = false;
    int64_t anchor_us_ = 0;
    int64_t anchor_sample_ = 0;
};
