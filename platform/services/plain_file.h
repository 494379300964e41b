// Opening host files without ever waiting. For reading, a path that leads to a pipe, a device or a
// socket (perhaps swapped in since it was looked at) is refused at once instead of blocking in the
// open until a writer comes. For writing, a pipe that nobody reads is refused at once instead of
// blocking until a reader comes; a pipe with its reader, a device or a plain file opens.
#pragma once

#include <string>

// A descriptor open for reading on the plain file `path` leads to (through links), in blocking mode
// for the reads that follow; -1 for anything else.
int open_plain_file(const std::string& path);

enum class OutputOpen { truncate, append };

// A descriptor open for writing on `path`, made if it is missing (mode 0666 less the umask), in
// blocking mode for the writes that follow; -1 with errno set when it does not open at once.
int open_output_file(const std::string& path, OutputOpen how);
