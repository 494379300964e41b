// The PC speaker through an SDL audio device. Changes keep their emulated spacing to the sample:
// each lands at its emulated time's offset from an anchor, which sits a fixed latency after the
// device's position; the device's drift from the wall clock is taken up in silences. The square
// wave is made in the audio callback.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/devices/speaker_wave.h"

class SpeakerAudio {
  public:
    // Opens the default device; without one the speaker stays silent (`open()` is false, `error`
    // says why). With `pauses`, the device is closed once the speaker has been silent a while (a
    // paused one keeps SDL's audio thread waking), and opened again at the next change.
    explicit SpeakerAudio(bool pauses = true);
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    // False while the device rests, and for good once it failed to open.
    bool open() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // The one message a device that failed to open leaves.
    void say_silent() const;

    // A change at emulated time `t_us`, which is about now: the emulated clock follows the wall
    // clock.
    void changed(int64_t t_us, bool on, uint16_t divisor);

    // The wall time (as `wall_us()` counts) from which the device may rest, or -1: it rests, is
    // sounding, or does not rest. The host wakes then and calls `rest_if_due`.
    int64_t rest_due_us() const;
    void rest_if_due();
    bool resting() const { return resting_; }

    static int64_t wall_us();

    static constexpr int64_t latency_us = 50'000;
    // A silence this long rests the device; the rests inside a tune are shorter.
    static constexpr int64_t rest_after_us = 500'000;

  private:
    struct Change {
        int64_t sample;
        bool on;
        uint16_t divisor;
    };

    // The default device, opened paused; false (and `error` says why) without one. SDL's audio
    // stays up while the device rests: taking it down waits for the sound server.
    bool open_device();
    static void callback(void* self, Uint8* stream, int bytes);
    void fill(int16_t* out, size_t count);
    // The sample the device takes at wall time `wall`, from the last callback on.
    int64_t device_sample_at(int64_t wall) const;

    SDL_AudioDeviceID device_ = 0;
    bool pauses_;
    bool audio_started_ = false;  // SDL's audio, kept up while the device rests
    bool resting_ = false;
    int64_t quiet_from_wall_us_ = -1;  // when the last change, turning the gate off, sounds
    std::string error_;
    int rate_ = 44100;
    std::unique_ptr<SpeakerWave> wave_;
    // Shared with the callback, under the device lock.
    std::deque<Change> queue_;
    int64_t rendered_ = 0;  // samples handed to the device so far
    int64_t callback_wall_us_ = 0;
    int64_t callback_sample_ = 0;  // the first sample of the last callback
    // Emulated time `anchor_us_` sounds at sample `anchor_sample_`.
    // The gate and the emulated time it last turned on or off.
    bool gate_on_ = false;
    int64_t gate_changed_us_ = 0;
    bool anchored_ = false;
    int64_t anchor_us_ = 0;
    int64_t anchor_sample_ = 0;
    // Where the device stood, by the wall clock, when the anchor was last set or moved.
    int64_t drift_wall_us_ = 0;
    int64_t drift_device_sample_ = 0;
};
