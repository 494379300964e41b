// The DOS listing of the current directory as the directory search keeps it, and what a directory's
// own inode says of its entries: shared by the DOS files and the listing kept on disk between runs.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// An entry of a listing, its names kept in the listing's text: a crowded directory's listing is a few
// small records and a few strings, not three strings an entry. The same record is kept on disk, so
// its fields have fixed sizes and it holds nothing that cannot take any value but `directory`.
struct Listed {
    uint32_t name_at =
        0;  // the host name at text's name_at, name_len long; the same in upper case at upper's
    uint32_t alias_at = 0;  // a short alias in the listing's aliases; none (alias_len 0): the DOS name is
                            // the host name in upper case
    uint16_t name_len = 0;
    uint16_t layer = 0;  // which of the stacked host directories holds it
    uint8_t alias_len = 0;
    uint8_t directory = 0;     // 1 for a directory, 0 for a file
    char dos_fields[11] = {};  // the DOS name as the directory entry holds it, for the searches
    char unused[3] = {};
};
static_assert(sizeof(Listed) == 28 && std::is_trivially_copyable_v<Listed>);

// The entries in upper-case name order (the exact name breaks ties), one per DOS name, and their
// names' text, all in `storage`: the strings of a directory read, or a kept listing's file mapped.
struct Listing {
    std::shared_ptr<const void> storage;
    std::span<const Listed> entries;
    std::string_view text;
    std::string_view upper;
    std::string_view aliases;
    bool links = false;  // a link was met: where it leads may change while the directory does not
    std::string_view host_name(const Listed& e) const { return text.substr(e.name_at, e.name_len); }
    std::string_view upper_name(const Listed& e) const { return upper.substr(e.name_at, e.name_len); }
    // "NAME.EXT", upper case, unique within the listing.
    std::string_view dos_name(const Listed& e) const {
        return e.alias_len != 0 ? aliases.substr(e.alias_at, e.alias_len) : upper_name(e);
    }
};

// The most host directories one current directory stacks.
constexpr size_t max_stacked_directories = 64;
// A directory past these bounds lists only its first entries: sixteen million names, or a gigabyte of
// them, keep every offset of a listing within its 32 bits.
constexpr size_t max_listed_entries = size_t{1} << 24;
constexpr size_t max_listed_text = size_t{1} << 30;

// What a directory's own inode says of its entries: any entry added, removed or renamed changes it.
struct DirectoryStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    nlink_t links = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const DirectoryStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && links == o.links &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
    time_t last_change() const { return modified.tv_sec > changed.tv_sec ? modified.tv_sec : changed.tv_sec; }
};

// A file system's clock ticks coarsely (a second or two on some): two changes within one tick leave
// the same stamp, so a listing read within this many seconds of the directory's last change is not
// trusted.
constexpr time_t racy_seconds = 2;
