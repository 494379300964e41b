// A headless script read from a file descriptor in blocks, as the game asks for lines. The
// program opens the file (only a plain file, so that a pipe or a device cannot keep it waiting).
#pragma once

#include <istream>
#include <memory>

// The script on `fd`, which the stream owns and closes.
std::unique_ptr<std::istream> script_stream(int fd);
