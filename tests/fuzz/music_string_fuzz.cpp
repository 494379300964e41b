// The music-string reader on arbitrary bytes: lines of the input are read one after another with
// one player state, as the kit reads the strings of a tune. Each string sits in a heap block of
// exactly its size, so a read past its terminator is caught by the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kit/music_string.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void check_state(const MusicState& s) {
    check(s.octave <= 9);
    check(s.whole_note >= 4 * (6000 / 255) && s.whole_note <= 4 * (6000 / 30));
    check(s.articulation >= 6 && s.articulation <= 8);
    check(s.default_sound + s.default_gap <= 4 * (6000 / 30));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MusicState state;
    size_t at = 0;
    while (at <= size) {
        const uint8_t* line_end = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        const size_t end = line_end != nullptr ? static_cast<size_t>(line_end - data) : size;
        std::vector<char> text(data + at, data + end);
        text.push_back('\0');
        const MusicState before = state;
        MusicList list;
        const MusicRead result = read_music_string(text.data(), &state, &list);
        if (result == MusicRead::ok) {
            check(std::strlen(text.data()) <= music_string_limit);
            check(list.count <= music_note_limit);
            for (size_t i = 0; i < list.count; ++i)
                check(list.notes[i].note <= highest_note);
        } else {
            check(result == MusicRead::too_long || result == MusicRead::too_many_notes);
            check(list.count == 0);
            check(state == before);
        }
        check_state(state);
        at = end + 1;
    }
    return 0;
}
