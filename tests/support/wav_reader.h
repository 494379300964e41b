// Reads back the 16-bit mono PCM WAV files the recorder writes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// `ok` turns true only when a data chunk was read after a format chunk. Other fields may be filled
// in even when it is false.
struct WavData {
    bool ok = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    uint32_t riff_size = 0;
    std::vector<int16_t> samples;
};

// Lowest byte first: 44 AC 00 00 in hex gives 44100. The caller makes sure that four bytes exist
// at `at`. The top byte is cast first because it could reach the sign bit of an int.
inline uint32_t wav_u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint16_t wav_u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

inline WavData read_wav(const std::string& path) {
    WavData wav;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return wav;
    }
    wav.riff_size = wav_u32(b, 4);
    size_t at = 12;
    bool have_format = false;
    while (at + 8 <= b.size()) {
        const std::string tag(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = wav_u32(b, at + 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file has left ends the reading with `ok` false.
        if (body + size > b.size()) return wav;
        if (tag == "fmt " && size >= 16) {
            wav.format = wav_u16(b, body);
            wav.channels = wav_u16(b, body + 2);
            wav.rate = wav_u32(b, body + 4);
            wav.bits = wav_u16(b, body + 14);
            have_format = true;
        } else if (tag == "data" && have_format) {
            // An odd last byte makes no sample and is left out.
            for (size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<int16_t>(wav_u16(b, body + i)));
            }
            wav.ok = true;
            return wav;
        }
        // Chunks are padded to an even length: a body at 20 of 5 bytes puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return wav;
}
