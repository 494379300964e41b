// The picture chooser: the picture files of the current kind, fifteen to a page.
#pragma once

#include <cstdint>

// 1 when a file was listed and picture_path then opens as a picture of the kind its name gives (GRF or
// PCX), whichever kind was listed; 0 otherwise.
uint8_t choose_picture();
void chooser_reset();  // remembered selection and list texts back to their start values
