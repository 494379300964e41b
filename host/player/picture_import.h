// tessaro --import: PNG and JPEG photographs made into the player's own PCX pictures, for the
// EGA 640 x 350 display as the bundled photographs are, each under a DOS name of its own.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Imports `files` into `player_dir` (made when missing). A picture's name comes from its file's
// name as DOS would take it (eight characters at most, upper case; "PICTURE" when none is left),
// with a number in place of its last characters when a picture of that name is in either
// directory, so an import never overwrites and never hides a bundled picture. Each picture written
// is told on `out`; each file that is not imported, and why, on `err`. A directory that cannot be
// written to ends the import. 0 when every file was imported, else the usage status.
int import_pictures(const std::vector<std::string>& files, const std::string& player_dir,
                    const std::string& bundled_dir, std::FILE* out, std::FILE* err);
