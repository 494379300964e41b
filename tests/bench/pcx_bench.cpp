// Speed of showing a PCX picture: decoding a 640 x 350 sixteen-colour file as the kit writes it to
// the screen, and a 1024 x 768 24-bit photograph decoded for the screen, its sixteen colours chosen
// and dithered. Run by hand: build/tests/benchmarks --benchmark_filter=Pcx.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/kit/pcx_colors.h"
#include "platform/kit/pcx_decode.h"

namespace {

void put_word(std::vector<uint8_t>& file, size_t at, int value) {
    file[at] = static_cast<uint8_t>(value & 0xFF);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A file of the layout, its bytes made by `byte` (plane line bytes, never runs: the slow case).
template <class Byte>
std::vector<uint8_t> make_file(int width, int height, int bits, int planes, Byte byte) {
    std::vector<uint8_t> file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = static_cast<uint8_t>(bits);
    put_word(file, 8, width - 1);
    put_word(file, 10, height - 1);
    file[65] = static_cast<uint8_t>(planes);
    const int bytes_per_line = (width * bits + 7) / 8;
    put_word(file, 66, bytes_per_line);
    for (int y = 0; y < height; ++y)
        for (int p = 0; p < planes; ++p)
            for (int i = 0; i < bytes_per_line; ++i) {
                const uint8_t b = byte(i, y, p);
                if ((b & 0xC0) == 0xC0) file.push_back(0xC1);
                file.push_back(b);
            }
    return file;
}

void PcxDecodeSixteenColours640x350(benchmark::State& state) {
    const std::vector<uint8_t> file = make_file(
        640, 350, 1, 4, [](int i, int y, int p) { return static_cast<uint8_t>(i * 37 + y * 11 + p * 5); });
    for (auto _ : state) {
        PcxMemorySource source(file.data(), file.size());
        PcxPicture picture;
        benchmark::DoNotOptimize(pcx_decode(source, 640, 350, &picture));
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(PcxDecodeSixteenColours640x350)->Unit(benchmark::kMillisecond);

void PcxDecodeAndDither24Bit1024x768(benchmark::State& state) {
    // A smooth photograph-like gradient with texture, so that every choice and error step has work.
    const std::vector<uint8_t> file = make_file(1024, 768, 8, 3, [](int i, int y, int p) {
        return static_cast<uint8_t>((i * (p + 1) / 4 + y / (p + 2) + (i * y) % 7) & 0xFF);
    });
    for (auto _ : state) {
        PcxMemorySource source(file.data(), file.size());
        PcxPicture picture;
        pcx_decode(source, 640, 350, &picture);
        const std::vector<uint8_t> rgb = pcx_rgb(picture);
        uint8_t values[16];
        std::vector<uint8_t> out(rgb.size() / 3);
        dither_to_chosen_ega(rgb.data(), picture.width, picture.height, values, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(PcxDecodeAndDither24Bit1024x768)->Unit(benchmark::kMillisecond);

}  // namespace
