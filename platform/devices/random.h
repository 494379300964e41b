// The pseudo-random generator: 15-bit results, seeded from the time of day or from --seed.
#pragma once

#include <cstdint>

void randomize();  // seed from the time of day, or from machine_options.seed when one was given
void random_seed(uint32_t seed);
int random_next();  // 0 .. 32767
