#include "host/sdl/speaker_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// When the anchored time line strays this far from the device's own (the two clocks drift
// apart, or the game fell behind), the next change starts a new anchor.
constexpr int64_t most_stray_us = 40'000;
// The device's own clock runs a little apart from the wall clock. What it gains or loses is taken
// up in the silence before a tone once it passes this, so no run of tones is cut or stretched by
// it; it is above the jitter of the device position, which moves a buffer (about 12 ms) at a time.
// A change that comes late, by contrast, keeps its place until most_stray_us.
constexpr int64_t rest_drift_us = 15'000;

}  // namespace

SpeakerAudio::SpeakerAudio(bool pauses) : pauses_(pauses) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    audio_started_ = true;
    if (!open_device()) return;
    callback_wall_us_ = wall_us();
    SDL_PauseAudioDevice(device_, 0);
}

SpeakerAudio::~SpeakerAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SpeakerAudio::open_device() {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SpeakerAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // The speaker stays silent for good: SDL's audio goes too, or its hot-plug watch keeps
        // waking.
        error_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_started_ = false;
        return false;
    }
    if (!wave_ || have.freq != rate_) wave_ = std::make_unique<SpeakerWave>(have.freq);
    rate_ = have.freq;
    return true;
}

void SpeakerAudio::say_silent() const {
    std::fprintf(stderr, "tessaro: no sound device (%s); the speaker is silent\n", error_.c_str());
}

int64_t SpeakerAudio::wall_us() {
    const uint64_t f = std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1);
    const uint64_t t = SDL_GetPerformanceCounter();
    return static_cast<int64_t>(t / f * 1'000'000 + t % f * 1'000'000 / f);
}

int64_t SpeakerAudio::device_sample_at(int64_t wall) const {
    return callback_sample_ + (wall - callback_wall_us_) * rate_ / 1'000'000;
}

void SpeakerAudio::changed(int64_t t_us, bool on, uint16_t divisor) {
    bool starting = false;
    if (resting_) {
        resting_ = false;
        if (!open_device()) {
            say_silent();
            return;
        }
        // The device takes our next sample once it starts; the time line starts again from here,
        // as after the first opening.
        callback_sample_ = rendered_;
        callback_wall_us_ = wall_us();
        anchored_ = false;
        starting = true;
    }
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    const int64_t wall = wall_us();
    const int64_t device = device_sample_at(wall);
    const int64_t ideal = std::max(device, rendered_) + latency_us * rate_ / 1'000'000;
    auto anchored = [&] { return anchor_sample_ + (t_us - anchor_us_) * rate_ / 1'000'000; };
    // An off and an on at the same emulated time are no silence: the tones follow one another.
    const bool after_silence = on && !gate_on_ && t_us > gate_changed_us_;
    if (on != gate_on_) {
        gate_on_ = on;
        gate_changed_us_ = t_us;
    }
    // What the device's clock gained on the wall clock since the anchor (or lost: below zero).
    const int64_t drift = (device - drift_device_sample_) - (wall - drift_wall_us_) * rate_ / 1'000'000;
    if (!anchored_ || anchored() < rendered_ ||
        std::abs(anchored() - ideal) > most_stray_us * rate_ / 1'000'000) {
        anchored_ = true;
        anchor_us_ = t_us;
        anchor_sample_ = ideal;
        drift_wall_us_ = wall;
        drift_device_sample_ = device;
    } else if (after_silence && std::abs(drift) > rest_drift_us * rate_ / 1'000'000) {
        anchor_sample_ += drift;
        drift_wall_us_ = wall;
        drift_device_sample_ = device;
    }
    const int64_t at = std::max(anchored(), queue_.empty() ? rendered_ : queue_.back().sample);
    queue_.push_back({at, on, divisor});
    quiet_from_wall_us_ = on ? -1 : wall + (at - device) * 1'000'000 / rate_;
    SDL_UnlockAudioDevice(device_);
    if (starting) SDL_PauseAudioDevice(device_, 0);
}

int64_t SpeakerAudio::rest_due_us() const {
    if (!pauses_ || resting_ || device_ == 0 || quiet_from_wall_us_ < 0) return -1;
    return quiet_from_wall_us_ + rest_after_us;
}

// The gate is off and its last change played: the device is closed, and the speaker rests at
// silence, the level a closed device leaves, so closing makes no click.
void SpeakerAudio::rest_if_due() {
    const int64_t due = rest_due_us();
    if (due < 0 || wall_us() < due) return;
    SDL_LockAudioDevice(device_);
    const bool drained = queue_.empty() && !gate_on_;
    SDL_UnlockAudioDevice(device_);
    if (!drained) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    resting_ = true;
}

void SpeakerAudio::callback(void* self, Uint8* stream, int bytes) {
    static_cast<SpeakerAudio*>(self)->fill(reinterpret_cast<int16_t*>(stream),
                                           static_cast<size_t>(bytes) / sizeof(int16_t));
}

void SpeakerAudio::fill(int16_t* out, size_t count) {
    callback_wall_us_ = wall_us();
    callback_sample_ = rendered_;
    const int64_t end = rendered_ + static_cast<int64_t>(count);
    while (rendered_ < end) {
        while (!queue_.empty() && queue_.front().sample <= rendered_) {
            wave_->set(queue_.front().on, queue_.front().divisor);
            queue_.pop_front();
        }
        const int64_t until = queue_.empty() ? end : std::min(end, queue_.front().sample);
        const auto n = static_cast<size_t>(until - rendered_);
        wave_->render(out, n);
        out += n;
        rendered_ = until;
    }
}
