// SDL's disk audio driver as the desktop tests use it, and the tones in the samples it wrote.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// SDL's disk driver writing to a file of the test's own for as long as this lives; the samples
// it wrote once the device is closed.
class DiskDriver {
  public:
    DiskDriver() : path_((dir_ / "sound.raw").string()) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    ~DiskDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskDriver(const DiskDriver&) = delete;
    DiskDriver& operator=(const DiskDriver&) = delete;

    std::vector<int16_t> samples() const {
        std::ifstream in(path_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> out(bytes.size() / 2);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        }
        return out;
    }

  private:
    TempDir dir_{"speaker_audio"};
    std::string path_;
};

struct Span {
    size_t begin, end;
};

// The runs of samples that are not silence.
inline std::vector<Span> sounding_spans(const std::vector<int16_t>& s) {
    std::vector<Span> out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && s[j] != 0)
            ++j;
        out.push_back({i, j});
        i = j;
    }
    return out;
}
