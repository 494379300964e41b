#include "platform/services/listing_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/services/guarded_mapping.h"

namespace fs = std::filesystem;

namespace {

// The layout, in this machine's byte order (the order mark refuses another's): a header, each
// directory's path and stamp, then the entries' records as they are in memory, the host names, the
// same in upper case and the aliases. The file is mapped and used where it lies, so a crowded
// listing costs no memory of its own: every offset in it is checked to be the sum of the lengths
// before it, and every name to be one a directory could hold.
constexpr char magic[8] = {'T', 'S', 'R', 'L', 'S', 'T', '0', '2'};
constexpr uint32_t order_mark = 0x01020304;
constexpr size_t header_size = 56;
constexpr size_t checksum_at = 48;
constexpr size_t stamp_size = 8 * 8;

// Bounds that keep every size sum far from overflow and a forged file from asking for much.
constexpr size_t max_alias = 12;
constexpr size_t max_path = 4096;
// A listing of a million entries with long names is about 100 MB; a file beyond this is kept by no
// game and read by none, so a forged sparse file cannot have gigabytes paged in.
constexpr size_t max_file = size_t{1} << 28;

// A checksum that catches a file damaged on disk or cut short, four words at a time so that a
// listing of megabytes is summed in a fraction of its read. Not proof against a forger: what the
// parse builds stays sound whatever the bytes.
class Checksum {
  public:
    explicit Checksum(uint64_t seed)
        : lane_{seed ^ 0x243F6A8885A308D3u, seed ^ 0x13198A2E03707344u, seed ^ 0xA4093822299F31D0u,
                seed ^ 0x082EFA98EC4E6C89u} {}
    // Thirty-two bytes.
    void block(const unsigned char* data) {
        for (int i = 0; i < 4; ++i) {
            uint64_t word;
            std::memcpy(&word, data + 8 * i, 8);
            lane_[i] = (lane_[i] ^ word) * k;
            lane_[i] ^= lane_[i] >> 29;
        }
    }
    // The bytes after the last whole block, and the size of it all.
    uint64_t finish(const unsigned char* tail, size_t tail_size, size_t size) const {
        uint64_t sum = size * k;
        for (size_t at = 0; at < tail_size; ++at)
            sum = (sum ^ tail[at]) * 0x100000001B3u;
        for (uint64_t l : lane_)
            sum = (sum ^ l) * k + (sum >> 31);
        return sum;
    }

  private:
    static constexpr uint64_t k = 0x9E3779B97F4A7C15u;
    uint64_t lane_[4];
};

uint64_t checksum(const unsigned char* data, size_t size, uint64_t seed) {
    Checksum sum(seed);
    size_t at = 0;
    for (; at + 32 <= size; at += 32)
        sum.block(data + at);
    return sum.finish(data + at, size - at, size);
}

// The sum runs over the header's fields, the directories and the entries, then the host names,
// then the aliases: all but the upper-case names, which are checked against the host names instead.
uint64_t sum_before_text(const unsigned char* data, size_t text_at) {
    return checksum(data + header_size, text_at - header_size, checksum(data, checksum_at, 0));
}

size_t aligned(size_t at) {
    return (at + alignof(Listed) - 1) / alignof(Listed) * alignof(Listed);
}

template <class T>
void put(std::string* out, T value) {
    out->append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads forward through bytes already known to be there.
struct Reader {
    const unsigned char* at;
    const unsigned char* end;
    bool has(size_t count) const { return static_cast<size_t>(end - at) >= count; }
    template <class T>
    T take() {
        T value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
};

void put_stamp(std::string* out, const DirectoryStamp& s) {
    for (int64_t field : {static_cast<int64_t>(s.device), static_cast<int64_t>(s.inode),
                          static_cast<int64_t>(s.size), static_cast<int64_t>(s.links),
                          static_cast<int64_t>(s.modified.tv_sec), static_cast<int64_t>(s.modified.tv_nsec),
                          static_cast<int64_t>(s.changed.tv_sec), static_cast<int64_t>(s.changed.tv_nsec)}) {
        put(out, field);
    }
}

DirectoryStamp take_stamp(Reader* in) {
    DirectoryStamp s;
    s.device = static_cast<dev_t>(in->take<int64_t>());
    s.inode = static_cast<ino_t>(in->take<int64_t>());
    s.size = static_cast<off_t>(in->take<int64_t>());
    s.links = static_cast<nlink_t>(in->take<int64_t>());
    s.modified.tv_sec = static_cast<time_t>(in->take<int64_t>());
    s.modified.tv_nsec = static_cast<long>(in->take<int64_t>());
    s.changed.tv_sec = static_cast<time_t>(in->take<int64_t>());
    s.changed.tv_nsec = static_cast<long>(in->take<int64_t>());
    return s;
}

// The directories' part: the same paths and stamps as the key's, each stamp trusted when written.
bool same_directories(Reader* in, uint32_t count, time_t written_at, const ListingKey& key) {
    if (count > max_stacked_directories || count != key.directories.size() || key.stamps.size() != count)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!in->has(4)) return false;
        const uint32_t path_len = in->take<uint32_t>();
        if (path_len > max_path || !in->has(path_len + stamp_size)) return false;
        const std::string_view path(reinterpret_cast<const char*>(in->at), path_len);
        in->at += path_len;
        if (path != key.directories[i]) return false;
        const DirectoryStamp stamp = take_stamp(in);
        // The stamp first: once it is the key's, its time is a real one, and the sum cannot overflow.
        if (!(stamp == key.stamps[i]) || written_at <= stamp.last_change() + racy_seconds) return false;
    }
    return true;
}

// Neither "." nor "..", which name no entry.
bool no_dot_names(const Listing& listing) {
    return std::none_of(listing.entries.begin(), listing.entries.end(), [&](const Listed& e) {
        const std::string_view name = listing.host_name(e);
        return name == "." || name == "..";
    });
}

// In the order the directory search keeps: by upper-case name, then by host name, no two alike.
bool in_order(const Listing& listing) {
    const std::span<const Listed> entries = listing.entries;
    for (size_t i = 1; i < entries.size(); ++i) {
        const int by_upper = listing.upper_name(entries[i - 1]).compare(listing.upper_name(entries[i]));
        if (by_upper > 0) return false;
        if (by_upper == 0 && listing.host_name(entries[i - 1]) >= listing.host_name(entries[i])) return false;
    }
    return true;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Eight bytes at a time: the bytes from 'a' to 'z' of a word found by adding to their low seven bits
// (the sum passes 0x80 from 'a' on, and again past 'z'), then each lowered by 0x20.
uint64_t upper_word(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    const uint64_t low_bits = word & ~highs;
    const uint64_t from_a = low_bits + (0x80 - 'a') * ones;
    const uint64_t past_z = low_bits + (0x80 - 'z' - 1) * ones;
    const uint64_t lower = (from_a ^ past_z) & ~word & highs;
    return word - (lower >> 2);
}

// Whether a word holds a zero byte: only a zero's high bit survives borrowing one from each byte.
uint64_t zero_byte(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    return (word - ones) & ~word & highs;
}

// The host names summed in the one pass that also checks them: each upper-case name is the host
// name's, and no name holds a slash or a NUL. Every word is looked at, with no branch to wait on.
bool checked_text(std::string_view text, std::string_view upper_text, uint64_t seed, uint64_t* sum) {
    constexpr uint64_t slashes = 0x2F2F2F2F2F2F2F2Fu;
    const auto* names = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    Checksum summing(seed);
    uint64_t difference = 0;
    uint64_t forbidden = 0;
    size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        summing.block(names + at);
        for (size_t i = at; i < at + 32; i += 8) {
            uint64_t word;
            uint64_t kept;
            std::memcpy(&word, names + i, 8);
            std::memcpy(&kept, upper_text.data() + i, 8);
            difference |= upper_word(word) ^ kept;
            forbidden |= zero_byte(word) | zero_byte(word ^ slashes);
        }
    }
    *sum = summing.finish(names + at, size - at, size);
    for (; at < size; ++at) {
        difference |= static_cast<unsigned char>(upper(text[at]) ^ upper_text[at]);
        forbidden |= text[at] == '\0' || text[at] == '/' ? 1 : 0;
    }
    return difference == 0 && forbidden == 0;
}

// Each entry's offsets are the sums of the lengths before it, and its fields take only their values.
bool sound_entries(std::span<const Listed> entries, size_t directories, uint64_t text_len,
                   uint64_t aliases_len) {
    uint64_t name_at = 0;
    uint64_t alias_at = 0;
    for (const Listed& e : entries) {
        if (e.name_at != name_at || e.alias_at != alias_at || e.name_len == 0 || e.alias_len > max_alias ||
            e.directory > 1 || e.layer >= directories)
            return false;
        name_at += e.name_len;
        alias_at += e.alias_len;
    }
    return name_at == text_len && alias_at == aliases_len;
}

bool make_folder(const std::string& folder) {
    fs::path made;
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string listing_file(const std::string& folder, const std::vector<std::string>& directories) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (const std::string& directory : directories) {
        for (unsigned char c : directory)
            hash = (hash ^ c) * 0x100000001B3u;
        hash = (hash ^ 0) * 0x100000001B3u;
    }
    char name[32];
    std::snprintf(name, sizeof name, "listing-%016llx", static_cast<unsigned long long>(hash));
    return (fs::path(folder) / name).string();
}

std::string listing_bytes(const Listing& listing, const ListingKey& key, time_t written_at) {
    const std::span<const Listed> entries = listing.entries;
    std::string out;
    out.reserve(header_size + entries.size() * sizeof(Listed) + 2 * listing.text.size() +
                listing.aliases.size());
    out.append(magic, sizeof magic);
    put(&out, order_mark);
    put(&out, static_cast<uint32_t>(key.directories.size()));
    put(&out, static_cast<uint32_t>(entries.size()));
    put(&out, uint32_t{0});
    put(&out, static_cast<uint64_t>(listing.text.size()));
    put(&out, static_cast<uint64_t>(listing.aliases.size()));
    put(&out, static_cast<int64_t>(written_at));
    put(&out, uint64_t{0});
    for (size_t i = 0; i < key.directories.size(); ++i) {
        put(&out, static_cast<uint32_t>(key.directories[i].size()));
        out += key.directories[i];
        put_stamp(&out, key.stamps[i]);
    }
    out.resize(aligned(out.size()), '\0');
    // Each name where its entry's place puts it, whatever order the text was read in.
    uint32_t name_at = 0;
    uint32_t alias_at = 0;
    for (const Listed& e : entries) {
        Listed kept = e;
        kept.name_at = name_at;
        kept.alias_at = alias_at;
        std::memset(kept.unused, 0, sizeof kept.unused);
        name_at += e.name_len;
        alias_at += e.alias_len;
        put(&out, kept);
    }
    const size_t text_at = out.size();
    for (const Listed& e : entries)
        out += listing.host_name(e);
    const size_t upper_at = out.size();
    for (const Listed& e : entries)
        out += listing.upper_name(e);
    for (const Listed& e : entries)
        out += listing.aliases.substr(e.alias_at, e.alias_len);
    const auto* data = reinterpret_cast<const unsigned char*>(out.data());
    const size_t aliases_at = upper_at + (upper_at - text_at);
    const uint64_t sum =
        checksum(data + aliases_at, out.size() - aliases_at,
                 checksum(data + text_at, upper_at - text_at, sum_before_text(data, text_at)));
    std::memcpy(out.data() + checksum_at, &sum, sizeof sum);
    return out;
}

bool parse_listing(std::shared_ptr<const void> storage, const char* data, size_t size, const ListingKey& key,
                   Listing* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (data == nullptr || size < header_size || std::memcmp(data, magic, sizeof magic) != 0) return false;
    Reader in{bytes + sizeof magic, bytes + size};
    const uint32_t mark = in.take<uint32_t>();
    const uint32_t directories = in.take<uint32_t>();
    const uint32_t count = in.take<uint32_t>();
    in.take<uint32_t>();
    const uint64_t text_len = in.take<uint64_t>();
    const uint64_t aliases_len = in.take<uint64_t>();
    const time_t written_at = static_cast<time_t>(in.take<int64_t>());
    const uint64_t sum = in.take<uint64_t>();
    if (mark != order_mark || count > max_listed_entries || text_len > max_listed_text ||
        aliases_len > uint64_t{count} * max_alias)
        return false;
    if (!same_directories(&in, directories, written_at, key)) return false;
    const size_t entries_at = aligned(static_cast<size_t>(in.at - bytes));
    const uint64_t whole = entries_at + uint64_t{count} * sizeof(Listed) + 2 * text_len + aliases_len;
    if (whole != size || reinterpret_cast<uintptr_t>(bytes + entries_at) % alignof(Listed) != 0) return false;
    // Every part is within `size` now, so its size fits a size_t.
    const auto text_size = static_cast<size_t>(text_len);
    const size_t text_at = entries_at + size_t{count} * sizeof(Listed);
    const size_t upper_at = text_at + text_size;
    const size_t aliases_at = upper_at + text_size;

    Listing listing;
    listing.entries = {reinterpret_cast<const Listed*>(bytes + entries_at), count};
    listing.text = {data + text_at, text_size};
    listing.upper = {data + upper_at, text_size};
    listing.aliases = {data + aliases_at, static_cast<size_t>(aliases_len)};
    uint64_t text_sum = 0;
    const bool names = checked_text(listing.text, listing.upper, sum_before_text(bytes, text_at), &text_sum);
    if (!names || sum != checksum(bytes + aliases_at, size - aliases_at, text_sum) ||
        !sound_entries(listing.entries, directories, text_len, aliases_len) || !no_dot_names(listing) ||
        !in_order(listing))
        return false;
    listing.storage = std::move(storage);
    *out = std::move(listing);
    return true;
}

KeptListing load_listing(const std::string& file, const ListingKey& key, Listing* out) {
    // Never through a link, never a pipe or a device, never another user's file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? KeptListing::none : KeptListing::refused;
    struct stat info;
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                       info.st_size >= static_cast<off_t>(header_size) &&
                       static_cast<uint64_t>(info.st_size) <= max_file;
    const size_t size = plain ? static_cast<size_t>(info.st_size) : 0;
    // Mapped, not read: the pages are the file system's own, so taking a crowded listing back costs
    // no copy and no fresh memory. The game's own writers never shrink a kept file (they rename a
    // new one over it); should another program shrink it, the mapping reads zeros and is lost.
    std::shared_ptr<const void> storage = plain ? map_guarded(fd, size) : nullptr;
    ::close(fd);
    if (storage == nullptr) return KeptListing::refused;
    const auto* data = static_cast<const char*>(storage.get());
    return parse_listing(std::move(storage), data, size, key, out) ? KeptListing::loaded
                                                                   : KeptListing::refused;
}

bool save_listing(const std::string& folder, const std::string& file, const std::string& bytes) {
    if (bytes.size() > max_file || !make_folder(folder)) return false;
    std::string temporary = (fs::path(folder) / ".listing-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::fchmod(fd, 0600) == 0 && write_all(fd, bytes);
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool listing_lost(const Listing& listing) {
    return mapping_lost(listing.storage.get());
}
