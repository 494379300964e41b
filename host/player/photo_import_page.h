// The page's --import: a photograph the browser decoded made into the player's own picture with the
// same rules and under the same name as tessaro --import gives it. The page calls it by name.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// `width` x `height` RGB pixels decoded from the photograph `file_name`, written as a picture into
// `dir` under the name --import would give it among the names of `dir` and `other_dir`. 1 with the
// name written in `answer`, or 0 with nothing written and the reason there (a side too long is told
// whatever `rgb` is, so the page need not decode such a photograph); `answer` holds
// `answer_size` bytes and gets a terminated string, cut short when it does not fit.
int page_import_photo(const char* file_name, const uint8_t* rgb, int width, int height, const char* dir,
                      const char* other_dir, char* answer, size_t answer_size);
}
