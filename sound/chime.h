// The placement chime: three short rising tones when a swap brings a tile home.
#pragma once

void placement_chime();
