// The names imported photographs take, the same for tessaro --import and the page: the file's name
// as DOS would take it, numbered when a picture of that name is there already.
#pragma once

#include <set>
#include <string>

// The file's name as DOS takes it: the characters DOS allows, upper case, eight at most;
// "PICTURE" when none is left.
std::string import_stem(const std::string& file);

// `stem` as a PCX name, with `number` in place of its last characters from 2 on.
std::string numbered_pcx_name(const std::string& stem, int number);

// The names `dir` holds as DOS compares them (upper case), added to `names`; nothing when it does
// not read.
void add_dos_names(const std::string& dir, std::set<std::string>* names);

// Numbered names run out long before this; a directory that holds them all is full.
constexpr int most_import_numbers = 100'000;
