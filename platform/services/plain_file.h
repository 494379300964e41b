// Opening a host file for reading without ever waiting: a path that leads to a pipe, a device or a
// socket (perhaps swapped in since it was looked at) is refused at once instead of blocking in the
// open until a writer comes.
#pragma once

#include <string>

// A descriptor open for reading on the plain file `path` leads to (through links), in blocking mode
// for the reads that follow; -1 for anything else.
int open_plain_file(const std::string& path);
