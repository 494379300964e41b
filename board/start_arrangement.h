// A puzzle given as data: the scramble plays as always, then its last swaps bring the tiles to the
// arrangement the start record names.
#pragma once

// When the start record names an arrangement for the current picture and level, swaps the tiles on
// screen until every slot shows the tile of the slot the record gives it, and forgets the record's
// arrangement, which starts one puzzle only. Look-alike tiles count as one another.
void arrange_as_started();
