// The picture being drawn: 640 x 338 flat RGB pixels, black is outline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// One of the 64 colours of the sixteen-colour adapter: each channel a level 0..3.
constexpr Rgb ega(int r, int g, int b) {
    return Rgb{static_cast<uint8_t>(r * 85), static_cast<uint8_t>(g * 85), static_cast<uint8_t>(b * 85)};
}

constexpr Rgb kInk{0, 0, 0};

struct Canvas {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 338;  // rows 338..349 belong to the status line
    std::vector<Rgb> pixels = std::vector<Rgb>(kWidth * kHeight, ega(3, 3, 3));

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    void set(int x, int y, Rgb c) {
        if (inside(x, y)) pixels[static_cast<std::size_t>(y * kWidth + x)] = c;
    }
};
