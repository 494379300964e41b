// A colour as the monitor shows it, 8 bits a channel.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t r, g, b;
};
