/*
 * Packs an outline mask into a run-coded stream, and a GrfImage into the bytes of a GRF file. The
 * stream is built first: each mask row becomes bits, and runs of equal bytes go through
 * grf_append_run. grf_file_bytes then derives the checks from the file name, writes the header in
 * order, weaves the checks into the stream and adds the seeds at the end. No state is kept between
 * calls, so the same image and name give the same bytes.
 */
#include "tools/grfmake/grf_encode.h"

#include <algorithm>

namespace {

// Low byte first. Negative values keep their two's complement form, so -2 is written as FE FF.
void put_word(std::vector<uint8_t>& out, int value) {
    const auto word = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>(word >> 8));
}

void put_zeros(std::vector<uint8_t>& out, int count) {
    out.insert(out.end(), static_cast<size_t>(count), 0);
}

// A position past the end of the name counts as 0, and the unsigned cast keeps codes above 127
// from turning negative.
int name_code(const std::string& name, size_t index) {
    return index < name.size() ? static_cast<unsigned char>(name[index]) : 0;
}

}  // namespace

GrfChecks grf_check_chain(uint8_t check_1, const std::string& file_name) {
    GrfChecks checks{};
    checks.check_1 = check_1;
    // Each check feeds the next. For check_1 = 10 and AB.GRF, check_2 is (6 + 10), check_3 is (65
    // + check_2) and check_4 is (66 + check_3), each taken modulo grf_check_modulus.
    checks.check_2 = static_cast<uint8_t>((static_cast<int>(file_name.size()) + check_1) % grf_check_modulus);
    checks.check_3 = static_cast<uint8_t>((name_code(file_name, 0) + checks.check_2) % grf_check_modulus);
    checks.check_4 = static_cast<uint8_t>((name_code(file_name, 1) + checks.check_3) % grf_check_modulus);
    return checks;
}

std::vector<uint8_t> grf_interleave_checks(const std::vector<uint8_t>& stream, const GrfChecks& checks) {
    const int positions[4] = {checks.check_1, grf_check_position_2, grf_check_position_3,
                              grf_check_position_4};
    const uint8_t values[4] = {checks.check_1, checks.check_2, checks.check_3, checks.check_4};
    std::vector<uint8_t> out;
    out.reserve(stream.size() + 4);
    for (size_t k = 0; k < stream.size(); ++k) {
        if (k < static_cast<size_t>(grf_check_bound)) {
            for (int i = 0; i < 4; ++i) {
                // Positions count stream bytes, not output bytes, so checks already inserted don't
                // shift later ones. With check_1 = 2, the value 2 goes in just before the third
                // stream byte.
                if (positions[i] == static_cast<int>(k)) out.push_back(values[i]);
            }
        }
        out.push_back(stream[k]);
    }
    return out;
}

std::string grf_info_text(const std::string& title) {
    std::string text = title.substr(0, grf_info_text_size);
    for (char& c : text) {
        const int code = static_cast<unsigned char>(c);
        if (code < grf_info_first || code > grf_info_last) c = '?';
    }
    // Padding comes after the range test, and an empty title becomes all spaces.
    text.resize(grf_info_text_size, ' ');
    return text;
}

std::vector<uint8_t> grf_file_bytes(const GrfImage& image, const std::string& file_name) {
    const GrfHeaderFields& h = image.header;
    const GrfChecks checks = grf_check_chain(h.check_1, file_name);
    std::vector<uint8_t> out;
    // The length counts the stream without its four check bytes, though they are written among its
    // bytes further down.
    put_word(out, static_cast<int>(image.stream.size()));
    put_zeros(out, 2);
    put_word(out, h.start_x);
    put_word(out, h.start_y);
    put_word(out, h.guard_1);
    put_word(out, h.guard_2);
    put_zeros(out, 1);
    out.push_back(h.background);
    put_word(out, h.guard_3);
    put_word(out, h.guard_4);
    put_word(out, h.width);
    put_word(out, h.height);
    out.insert(out.end(), h.palette.begin(), h.palette.end());
    out.push_back(h.cga_mode);
    out.push_back(h.cga_background);
    const std::string info = grf_info_text(h.info_text);
    out.insert(out.end(), info.begin(), info.end());
    // One zero follows each of the first three checks and three follow the last, so the chain
    // takes 10 bytes.
    for (uint8_t check : {checks.check_1, checks.check_2, checks.check_3}) {
        out.push_back(check);
        put_zeros(out, 1);
    }
    out.push_back(checks.check_4);
    put_zeros(out, 3);
    const std::vector<uint8_t> stream = grf_interleave_checks(image.stream, checks);
    out.insert(out.end(), stream.begin(), stream.end());
    // Seven bytes a seed, with the shade ahead of the pattern. No seed count is written.
    for (const FillSeed& seed : image.seeds) {
        put_word(out, seed.x);
        put_word(out, seed.y);
        out.push_back(seed.color);
        out.push_back(seed.cga_shade);
        out.push_back(seed.mono_pattern);
    }
    return out;
}

void grf_append_run(std::vector<uint8_t>& stream, uint8_t data, int count) {
    while (count > 0) {
        const int part = std::min(count, grf_max_run);
        // A data byte at or above the marker would read as a marker, so it needs the two-byte form
        // even for a run of 1. Below the marker, one or two bytes stand alone, as a pair would
        // save nothing; three zeros become marker | 3, then 0.
        if (data < grf_run_marker && part <= 2) {
            stream.insert(stream.end(), static_cast<size_t>(part), data);
        } else {
            stream.push_back(static_cast<uint8_t>(grf_run_marker | part));
            stream.push_back(data);
        }
        count -= part;
    }
}

std::vector<uint8_t> grf_encode_outline(const std::vector<uint8_t>& mask, int mask_width, int rows,
                                        int width_limit) {
    // For a limit of 639 this gives 647 / 8 = 80 bytes; for a limit of 8 it gives 2, the second
    // holding only paper.
    const int row_bytes = (width_limit + 1 + 7) / 8;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> row(static_cast<size_t>(row_bytes));
    for (int y = 0; y < rows; ++y) {
        for (int i = 0; i < row_bytes; ++i) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = i * 8 + bit;
                const bool outline =
                    x < width_limit && x < mask_width &&
                    mask[static_cast<size_t>(y) * static_cast<size_t>(mask_width) + static_cast<size_t>(x)] !=
                        0;
                // The leftmost pixel ends in the top bit and outline is a 0 bit, so a byte with
                // outline only at its first pixel is 0x7F.
                byte = byte << 1 | (outline ? 0 : 1);
            }
            row[static_cast<size_t>(i)] = static_cast<uint8_t>(byte);
        }
        // Runs stop at the row's end, even when the next row starts with the same byte.
        for (int i = 0; i < row_bytes;) {
            int run = 1;
            while (i + run < row_bytes && row[static_cast<size_t>(i + run)] == row[static_cast<size_t>(i)])
                ++run;
            grf_append_run(stream, row[static_cast<size_t>(i)], run);
            i += run;
        }
    }
    return stream;
}
