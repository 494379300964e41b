// The exit statuses of tessaro beside the game's own (always 1).
#pragma once

#include "platform/host.h"

inline constexpr int exit_usage = 2;  // a usage or start-up error, or a script line that cannot be parsed
inline constexpr int exit_input_ran_out = input_ran_out_status;  // a script ran out while the game waited
inline constexpr int exit_failure = 4;  // out of memory, a failing system call, a lost write
