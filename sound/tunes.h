// The two tunes, written in the kit's music-string language and played string by string.
#pragma once

#include <span>

struct Tune {
    const char* name;  // as the trace names it
    std::span<const char* const> strings;
};

extern const Tune title_tune;    // 120 strings, about 72 seconds
extern const Tune victory_tune;  // 10 strings, about 25 seconds
