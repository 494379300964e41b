// Records the speaker to a 16-bit mono PCM WAV file from emulated time 0, every change placed at
// the sample of its emulated time.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int wav_sample_rate = 44100;

// False (and nothing recorded) when the file cannot be created. A pipe or a device gets the
// recording as a stream, its header stating the largest size since it cannot be gone back to.
bool wav_recorder_open(const std::string& path);
// Records up to the emulated time now and completes the file. False when some of it could not be
// written (a full disk): the first failure is reported on standard error with the file's name, and
// nothing is recorded after it.
bool wav_recorder_close();
bool wav_recorder_active();

// Called by the speaker on every change.
void wav_recorder_speaker_changed(int64_t t_us, bool on, uint16_t divisor);
