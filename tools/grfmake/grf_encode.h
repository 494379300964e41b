// Writing GRF files: the header with its check chain, the run-length outline stream with its check
// bytes, and the seed list. Pure functions over bytes, shared by grfmake and the renderer's tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/grf_format.h"

// Every header field a writer chooses; the check chain and stream_length follow from the rest.
struct GrfHeaderFields {
    int16_t start_x = 0;
    int16_t start_y = 0;
    int16_t guard_1 = grf_guard_value_1 + 1000;
    int16_t guard_2 = grf_guard_value_1 - 1000;
    int16_t guard_3 = grf_guard_value_2 + 1000;
    int16_t guard_4 = grf_guard_value_2 - 1000;
    uint8_t background = 0;
    int16_t width = grf_picture_width - 1;
    int16_t height = grf_picture_rows;
    std::array<uint8_t, grf_palette_size> palette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    uint8_t cga_mode = 3;
    uint8_t cga_background = 0;
    std::string info_text;  // cut or padded to 14 characters; characters out of range become '?'
    uint8_t check_1 = 0;
};

struct GrfImage {
    GrfHeaderFields header;
    std::vector<uint8_t> stream;  // run markers and data bytes, without check bytes
    std::vector<FillSeed> seeds;
};

struct GrfChecks {
    uint8_t check_1, check_2, check_3, check_4;
};

// The chain that binds a file to `file_name` (as the game passes it: length and first two codes).
GrfChecks grf_check_chain(uint8_t check_1, const std::string& file_name);

// The stream with its check bytes placed before the stream bytes they stand before.
std::vector<uint8_t> grf_interleave_checks(const std::vector<uint8_t>& stream, const GrfChecks& checks);

// info_text as written: 14 characters within the allowed range.
std::string grf_info_text(const std::string& title);

// The whole file, bound to `file_name`.
std::vector<uint8_t> grf_file_bytes(const GrfImage& image, const std::string& file_name);

// Row-by-row outline stream of `rows` rows of a mask `mask_width` pixels wide (nonzero = outline).
// Rows are coded for decoding with width `width_limit` from (0, 0): ceil((width_limit + 1) / 8)
// bytes a row, pixels from x = width_limit on written as paper since they are never drawn.
std::vector<uint8_t> grf_encode_outline(const std::vector<uint8_t>& mask, int mask_width, int rows,
                                        int width_limit);

// One run as the stream holds it: a single data byte when it can stand alone, else marker + byte.
void grf_append_run(std::vector<uint8_t>& stream, uint8_t data, int count);
