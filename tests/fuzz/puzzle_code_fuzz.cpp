// The puzzle-code reader on arbitrary text: a code it takes names a puzzle that can be coded again,
// as the same code in its own spelling; a code it refuses leaves the puzzle as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/records/puzzle_code.h"
#include "fuzz_check.h"

namespace {
// The code as the writer spells it: capitals, 0 for O, 1 for I and L.
std::string normal_spelling(std::string code) {
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
    }
    return code;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    PuzzleCode read{};
    std::memset(&read, 0x5A, sizeof read);
    const PuzzleCode before = read;
    const CodeProblem problem = read_puzzle_code(code, &read);
    if (problem != CodeProblem::none) {
        FUZZ_CHECK(problem == CodeProblem::malformed || problem == CodeProblem::other_version, "problem %d",
                   static_cast<int>(problem));
        FUZZ_CHECK(std::memcmp(&read, &before, sizeof read) == 0, "a refused code changed the puzzle");
        return 0;
    }
    FUZZ_CHECK(read.level <= 4, "level %d", read.level);
    FUZZ_CHECK(read.tiles == code_tiles_of_level(read.level), "%d tiles on level %d", read.tiles, read.level);
    FUZZ_CHECK(std::memchr(read.picture, '\0', sizeof read.picture) != nullptr, "an unended picture name");
    const std::string again = write_puzzle_code(read);
    FUZZ_CHECK(again == normal_spelling(code), "read %s, written %s", code.c_str(), again.c_str());
    return 0;
}
