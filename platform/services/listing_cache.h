// A crowded directory's DOS listing kept on disk between runs, so that a game started again in it
// takes the listing back in a read of one file instead of reading, sorting and aliasing every entry.
// The file is the player's own but is read as untrusted input: anything truncated, corrupted or
// forged is refused whole, and the directory is read as if there were no file.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/dos_listing.h"

// Which directories a kept listing is of (absolute paths, in their stacked order) and their stamps.
struct ListingKey {
    std::vector<std::string> directories;
    std::vector<DirectoryStamp> stamps;
};

// The file in `folder` that keeps the listing of `directories`.
std::string listing_file(const std::string& folder, const std::vector<std::string>& directories);

// The listing as it is kept, read at `written_at` while the directories stood at the key's stamps.
std::string listing_bytes(const Listing& listing, const ListingKey& key, time_t written_at);

// The listing `data` holds when it is a whole, sound listing of the key's directories at the key's
// stamps that was trusted when it was written (read more than the racy seconds after their last
// change); false, `out` unchanged, otherwise. The listing points into `data`, which `storage` keeps.
bool parse_listing(std::shared_ptr<const void> storage, const char* data, size_t size, const ListingKey& key,
                   Listing* out);

enum class KeptListing { none, refused, loaded };

// The listing kept in `file` for `key`: none when there is no file, refused when it is stale or
// unsound.
KeptListing load_listing(const std::string& file, const ListingKey& key, Listing* out);

// Whether a kept listing's file shrank under it while it was in use (another program's doing): its
// names read as nothing since, and the directory should be read again.
bool listing_lost(const Listing& listing);

// Keeps `bytes` as `file` in `folder`, made private to the player where it is missing: a temporary
// file renamed over the old, so a reader (another game at the same time) sees the old file or the
// new one, never a part. False, leaving nothing behind, when it cannot be written or is larger
// than any kept listing is let be (256 MB).
bool save_listing(const std::string& folder, const std::string& file, const std::string& bytes);
