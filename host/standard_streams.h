// Standard streams the program was started without (`tessaro --import x.jpg >&-`): each is held by
// /dev/null opened the wrong way round, so its writes (or reads) still fail as on a closed stream
// and no file the program opens later takes its number and receives what was meant for it.
#pragma once

void hold_closed_standard_streams();
