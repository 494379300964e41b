// A look at the solved picture: page 1 where there is one, else the board solved in place.
#pragma once

void peek_view();
