// A read-only mapping of a file that another program may shrink while it is mapped: touching a page
// past the file's new end would raise SIGBUS and end the game. Guarded, the whole mapping reads as
// zeros from then on instead, and counts as lost, so its user can read its source again.
#pragma once

#include <cstddef>
#include <memory>

// `size` bytes of open file `fd` from its start, unmapped when the last owner lets go; nullptr when
// it cannot be mapped, or when too many guarded mappings are alive at once.
std::shared_ptr<const void> map_guarded(int fd, size_t size);
// Whether the file under `mapping` (one map_guarded made) shrank under it, touched since or not.
bool mapping_lost(const void* mapping);
