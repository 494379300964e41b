// The tune loops: the title tune at start-up and the victory tune after a graded puzzle. Both test
// for a key, and in mouse mode for a button event, between strings only.
#pragma once

#include "sound/tunes.h"

// Plays whatever the sound setting says, with the pointer shown in mouse mode; a failing string
// ends the tune like a key. Ends with a button that stopped it let go, the keys flushed and a
// 500 ms pause.
void title_tune_loop(const Tune& tune = title_tune);
// Plays only with sound on; a failing string prints "Music Error" and the tune goes on. Ends with
// a button that stopped it let go and the keys flushed.
void victory_tune_loop(const Tune& tune = victory_tune);
