#include "host/player/daily_puzzle.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {
// Bundled line art, which every adapter shows; the list is fixed so that a day's puzzle stays the
// same whatever pictures are added later.
constexpr const char* daily_pictures[] = {
    "AQUARIUM.GRF", "BALLOONS.GRF", "BUTTERFL.GRF", "CASTLE.GRF",  "CAT.GRF",
    "DESERT.GRF",   "FOREST.GRF",   "FRUIT.GRF",    "GLASS.GRF",   "LAKE.GRF",
    "LIGHTHSE.GRF", "OWL.GRF",      "PARROT.GRF",   "QUILT.GRF",   "SAILBOAT.GRF",
    "SKYLINE.GRF",  "TESSARO.GRF",  "TRAIN.GRF",    "VILLAGE.GRF", "WINDMILL.GRF",
};
constexpr uint8_t easiest_daily_level = 1;  // NOVICE to EXPERT: a puzzle for a coffee break
constexpr uint8_t daily_levels = 3;

// splitmix64: a generator of our own, so the day's puzzle never depends on a library's.
struct DayRandom {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

uint64_t seed_of(const std::string& date) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : date) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

PuzzleCode daily_puzzle(const std::string& date) {
    DayRandom random{seed_of(date)};
    PuzzleCode puzzle{};
    constexpr unsigned picture_count = sizeof daily_pictures / sizeof daily_pictures[0];
    std::snprintf(puzzle.picture, sizeof puzzle.picture, "%s", daily_pictures[random.below(picture_count)]);
    puzzle.level = static_cast<uint8_t>(easiest_daily_level + random.below(daily_levels));
    puzzle.tiles = code_tiles_of_level(puzzle.level);
    for (int16_t i = 0; i < puzzle.tiles; ++i)
        puzzle.arrangement[i] = i;
    // A shuffle that leaves no tile home.
    for (int i = puzzle.tiles - 1; i > 0; --i)
        std::swap(puzzle.arrangement[i], puzzle.arrangement[random.below(static_cast<unsigned>(i))]);
    return puzzle;
}
