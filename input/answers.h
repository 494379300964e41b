// Taking what answered a prompt, whole: the two codes of an extended key, and the release of a
// button that was pressed to answer. Nothing of the answer is left to act on the next reader.
#pragma once

#include <cstdint>

// Reads one key without echo; an extended key's scan code is read with its leading 0. Returns the
// first code: the character, or 0 for an extended key.
int read_whole_key();

// After a wait for a key or (mouse_on 1) a button event has ended: the key that ended it, if one
// is waiting, is read whole, and buttons held down are waited out.
void take_answer(uint8_t mouse_on);
