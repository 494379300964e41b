// Puts the current picture on the screen, whatever its kind.
#pragma once

void show_picture(const char* path);
