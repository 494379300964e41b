/*
 * Packs a puzzle into a short text code and reads it back. Both directions follow one bit layout:
 * version, level, picture type, name length, name characters, arrangement, check, then zero bits
 * up to a multiple of five, so that five bits make one symbol. A change to the order or widths on
 * one side needs the same change on the other. The reader builds its result in a local puzzle and
 * hands it over once the check has passed, so a refused code leaves the caller's record as it was.
 */
#include "board/records/puzzle_code.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "ui/records/menu_tables.h"

namespace {
// A symbol's place in this string is its value, so the order is part of the format.
constexpr std::string_view digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Every character DOS allows in a name, so a picture of the player's own can be named too.
constexpr std::string_view name_chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_-~!#$%&'()@^{}`";
constexpr int version_bits = 5;
constexpr int level_bits = 3;
constexpr int name_length_bits = 3;
constexpr int name_char_bits = 6;
constexpr int check_bits = 10;
constexpr int most_name_chars = 8;
constexpr int levels = 5;

// The width of a Lehmer digit below `limit` (0 when only 0 is possible).
int digit_bits(int limit) {
    // With 100 tiles left the largest digit is 99, which takes 7 bits; with 9 left it is 8, which
    // takes 4; the last tile takes none.
    return limit <= 1 ? 0 : std::bit_width(static_cast<unsigned>(limit - 1));
}

// Catches a mistyped or swapped character in all but about one code in a thousand.
unsigned check_of(const std::vector<uint8_t>& bits) {
    // 32-bit FNV-1a with one step for each bit; a 0 goes in as 1 and a 1 as 2.
    uint32_t h = 2166136261u;
    for (const uint8_t bit : bits) {
        h ^= bit + 1u;
        h *= 16777619u;
    }
    return (h ^ (h >> 10) ^ (h >> 20)) & ((1u << check_bits) - 1);
}

struct BitWriter {
    std::vector<uint8_t> bits;
    void put(unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i)
            bits.push_back(static_cast<uint8_t>((value >> i) & 1u));
    }
};

// Takes bits off the front, highest first, as BitWriter put them. A take that asks for more than
// is left fails and moves nothing; a width of 0 succeeds with the value 0. The vector is held by
// reference and has to outlive the reader.
struct BitReader {
    const std::vector<uint8_t>& bits;
    size_t at = 0;
    bool take(int width, unsigned* value) {
        if (at + static_cast<size_t>(width) > bits.size()) return false;
        unsigned v = 0;
        for (int i = 0; i < width; ++i)
            v = (v << 1) | bits[at++];
        *value = v;
        return true;
    }
};

int symbol_of(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const size_t at = digits.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The name is cut at the first dot, so A.B.GRF is refused for its extension. `name` points into
// `picture`, which must stay alive as long as the view is used.
bool split_picture(const char* picture, std::string_view* name, unsigned* pcx) {
    const std::string_view path(picture, strnlen(picture, sizeof PuzzleCode{}.picture));
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > most_name_chars) return false;
    const std::string_view ext = path.substr(dot);
    if (ext != ".GRF" && ext != ".PCX") return false;
    *name = path.substr(0, dot);
    *pcx = ext == ".PCX" ? 1 : 0;
    for (const char c : *name) {
        if (name_chars.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// As many different values as there are slots, all within range, leave no slot out. The count must
// already be known to fit the array.
bool is_permutation(const PuzzleCode& puzzle) {
    std::vector<bool> seen(static_cast<size_t>(puzzle.tiles), false);
    for (int i = 0; i < puzzle.tiles; ++i) {
        const int16_t slot = puzzle.arrangement[i];
        if (slot < 0 || slot >= puzzle.tiles || seen[static_cast<size_t>(slot)]) return false;
        seen[static_cast<size_t>(slot)] = true;
    }
    return true;
}

// Undoes the Lehmer digits by taking each slot's tile out of the ordered list of those left: the
// digits 2, 0, 0 pick 2 from 0 1 2, then 0 from 0 1, then 1. A digit of the right width can still
// be too large, as 9 tiles need 4 bits and those can hold 15.
bool read_arrangement(BitReader* in, PuzzleCode* out) {
    std::vector<int16_t> unused;
    for (int16_t slot = 0; slot < out->tiles; ++slot)
        unused.push_back(slot);
    for (int i = 0; i < out->tiles; ++i) {
        unsigned digit = 0;
        if (!in->take(digit_bits(out->tiles - i), &digit) || digit >= unused.size()) return false;
        out->arrangement[i] = unused[digit];
        unused.erase(unused.begin() + digit);
    }
    return true;
}
}  // namespace

int16_t code_tiles_of_level(uint8_t level) {
    if (level >= levels) return 0;
    return static_cast<int16_t>(level_grid_sizes[level] * level_grid_sizes[level]);
}

std::string write_puzzle_code(const PuzzleCode& puzzle) {
    std::string_view name;
    unsigned pcx = 0;
    if (!split_picture(puzzle.picture, &name, &pcx)) return {};
    // The count is compared first because is_permutation reads that many entries.
    if (puzzle.tiles != code_tiles_of_level(puzzle.level) || puzzle.tiles == 0 || !is_permutation(puzzle))
        return {};
    BitWriter out;
    out.put(puzzle_code_version, version_bits);
    out.put(puzzle.level, level_bits);
    out.put(pcx, 1);
    // Stored less one, so lengths 1 to 8 fit three bits as 0 to 7.
    out.put(static_cast<unsigned>(name.size() - 1), name_length_bits);
    for (const char c : name)
        out.put(static_cast<unsigned>(name_chars.find(c)), name_char_bits);
    // Lehmer digits: each slot's tile as its rank among the tiles not yet placed.
    for (int i = 0; i < puzzle.tiles; ++i) {
        // In 2, 0, 1 the first tile has two smaller ones after it and the others none, which gives
        // 2, 0, 0.
        unsigned rank = 0;
        for (int j = i + 1; j < puzzle.tiles; ++j) {
            if (puzzle.arrangement[j] < puzzle.arrangement[i]) ++rank;
        }
        out.put(rank, digit_bits(puzzle.tiles - i));
    }
    // The check covers everything written so far; the padding comes after it and is left out.
    out.put(check_of(out.bits), check_bits);
    while (out.bits.size() % 5 != 0)
        out.bits.push_back(0);
    std::string code;
    for (size_t i = 0; i < out.bits.size(); i += 5) {
        unsigned symbol = 0;
        for (size_t k = 0; k < 5; ++k)
            symbol = (symbol << 1) | out.bits[i + k];
        code.push_back(digits[symbol]);
    }
    return code;
}

CodeProblem read_puzzle_code(const std::string& code, PuzzleCode* out) {
    std::vector<uint8_t> bits;
    for (const char c : code) {
        const int symbol = symbol_of(c);
        if (symbol < 0) return CodeProblem::malformed;
        for (int k = 4; k >= 0; --k)
            bits.push_back(static_cast<uint8_t>((symbol >> k) & 1));
    }
    BitReader in{bits};
    unsigned version = 0;
    if (!in.take(version_bits, &version)) return CodeProblem::malformed;
    // The version fills the first symbol by itself, so it can be judged before any field whose
    // layout may depend on it.
    if (version != puzzle_code_version) return CodeProblem::other_version;
    PuzzleCode puzzle{};
    unsigned level = 0, pcx = 0, length = 0;
    if (!in.take(level_bits, &level) || level >= levels) return CodeProblem::malformed;
    if (!in.take(1, &pcx) || !in.take(name_length_bits, &length)) return CodeProblem::malformed;
    std::string name;
    for (unsigned i = 0; i <= length; ++i) {
        unsigned c = 0;
        if (!in.take(name_char_bits, &c) || c >= name_chars.size()) return CodeProblem::malformed;
        name.push_back(name_chars[c]);
    }
    name += pcx == 1 ? ".PCX" : ".GRF";
    // At most 8 + 4 characters and the terminator, which just fills the 13 bytes.
    std::memcpy(puzzle.picture, name.c_str(), name.size() + 1);
    puzzle.level = static_cast<uint8_t>(level);
    puzzle.tiles = code_tiles_of_level(puzzle.level);
    if (!read_arrangement(&in, &puzzle)) return CodeProblem::malformed;
    // Copied before the check is taken, so it holds the same bits the writer summed.
    const std::vector<uint8_t> data(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(in.at));
    unsigned check = 0;
    if (!in.take(check_bits, &check) || check != check_of(data)) return CodeProblem::malformed;
    // Only the zero bits that fill the last character may follow.
    if (bits.size() - in.at >= 5) return CodeProblem::malformed;
    for (size_t i = in.at; i < bits.size(); ++i) {
        if (bits[i] != 0) return CodeProblem::malformed;
    }
    *out = puzzle;
    return CodeProblem::none;
}
