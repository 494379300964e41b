// A small deterministic random source, so that every run draws the same scenes.
#pragma once

#include <cstdint>

struct Dice {
    uint32_t state;
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // A value in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * (next() % 10000u) / 10000.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};
