// Completion check, score and grade.
#pragma once

#include <cstdint>

// Counts the move; when every piece is home shows the counts and the grade. 1 when solved.
uint8_t check_completion();
// The three-character grade text for a score on a board of tile_count tiles.
const char* grade_for_score(int score, int tile_count);
