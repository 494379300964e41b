// DOS files over the picture directory: the directory search as DOS shows it (upper-case 8.3 names,
// stable short aliases for host names that are not 8.3, directories matching too), case-insensitive
// matching and opening, and buffered binary reading. Only names that the directory search offers
// and plain 8.3 names without a path open; nothing outside the picture directory is reachable but
// the regular files that links in it lead to. The current directory may stack several host
// directories (the player's own pictures over the bundled ones).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t FA_RDONLY = 0x01;
constexpr uint8_t FA_HIDDEN = 0x02;
constexpr uint8_t FA_SYSTEM = 0x04;
constexpr uint8_t FA_LABEL = 0x08;
constexpr uint8_t FA_DIREC = 0x10;
constexpr uint8_t FA_ARCH = 0x20;

struct DosFindData {
    char name[13];   // "NAME.EXT", upper case
    uint8_t attrib;  // FA_DIREC for a directory, FA_ARCH for a file
    uint32_t size;
    uint32_t search;  // the search this entry belongs to (platform's own)
    uint32_t index;   // position within it
};

// `attrib` FA_DIREC includes directories in the search. 0 when an entry was found, -1 when none.
int dos_find_first(const char* pattern, int attrib, DosFindData* found);
int dos_find_next(DosFindData* found);

// Splits "NAME.EXT" into the bare name (at most 8 characters) and the extension with its dot.
void dos_split_name(const char* path, char name[9], char ext[5]);

struct DosFile;
DosFile* dos_open(const char* name);  // binary reading; nullptr when it does not open
int dos_getc(DosFile* file);          // next byte, or -1 at the end of the file
size_t dos_read(void* buffer, size_t count, DosFile* file);
void dos_close(DosFile* file);

// Platform side: the host directory shown as the current directory. False when it is not a
// readable directory.
bool dos_set_directory(const std::string& host_dir);
// Several host directories shown as one current directory: where two hold the same name (ignoring
// case, as DOS does), the earlier one's entry is listed and opened, the later one's is not there.
// False, changing nothing, when any of them is not a readable directory, or past 64 of them.
bool dos_set_directories(const std::vector<std::string>& host_dirs);
// The first of the directories shown.
const std::string& dos_directory();
// Platform side: the folder where the listings of crowded directories are kept between runs, so a
// game started again in one does not read it again while it has not changed; "" (at power-on) keeps
// none. The folder is made, private to the player, at the first listing kept; one that cannot be
// written costs only the keeping.
void dos_set_listing_folder(const std::string& folder);
const std::string& dos_listing_folder();
// Whether DOS takes `c` in a file name.
bool dos_name_char(char c);
// Power-on: every open file closed, every search forgotten, the current directory ".".
void dos_files_reset();
