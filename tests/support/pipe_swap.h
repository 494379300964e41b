// The disk changing under the game: a second thread swaps a path between a plain file and a named
// pipe, over and over, while the test opens it. A blocking open that meets the pipe waits for a
// writer that never comes; the swap gives up on it after a time limit and lets it go by playing
// that writer, so a fault fails the test instead of stalling it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct SwapOutcome {
    bool finished = false;   // every attempt came back within the limit
    int succeeded = 0;       // attempts that reported success (the plain file was there)
    int held = 0;            // attempts made with the swapping held on the plain file
    int held_succeeded = 0;  // those of them that reported success: all, unless a fault refused it
};

// Runs `attempt` `attempts` times while `entry` is swapped; `contents` is the plain file's. Every
// tenth attempt is made with the swapping held and the plain file in place, so that whether the
// plain file works between swaps does not hang on how the two threads happen to interleave. The
// staging names sit beside `entry`, hidden (".swap-*"), and are removed afterwards.
SwapOutcome attempts_while_swapped_with_a_pipe(const std::filesystem::path& entry,
                                               const std::string& contents,
                                               const std::function<bool()>& attempt, int attempts);
