#include "platform/services/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/services/dos_listing.h"
#include "platform/services/listing_cache.h"
#include "platform/services/plain_file.h"

namespace fs = std::filesystem;

namespace {

// The entries of a listing that match a search's pattern, as indices in name order.
using Matches = std::vector<uint32_t>;

// A search walks the listing as it stood at find-first, so files may vanish meanwhile; each entry's
// size is taken when the search reaches it, so a page of a crowded list costs a page's look-ups.
struct Search {
    uint32_t id = 0;
    std::shared_ptr<const Listing> listing;
    std::shared_ptr<const Matches> matches;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct OpenFile {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(4096);
    size_t pos = 0;
    size_t len = 0;
    bool at_end = false;  // the end was met: reads past it cost no system call
};

// A search lives until a few newer ones have started, as DOS kept its search state in the
// caller's record; an abandoned search costs nothing for long.
constexpr size_t kept_searches = 4;
// DOS gave a program twenty handles, five of them taken by the standard devices.
constexpr size_t max_open_files = 15;

// The listing of the current directory, read again only when its stamp changed, so a search in a
// crowded directory costs little; a listing read within `racy_seconds` of the directory's last change
// is not trusted and is read again at the next search.
// The matches of the patterns searched last are kept with it: paging through a list searches the
// same pattern again and again.
struct PatternMatches {
    std::string key;  // the pattern's template and the attributes searched
    std::shared_ptr<const Matches> matches;
};
constexpr size_t kept_patterns = 4;

struct CachedListing {
    std::vector<std::string> directories;
    std::vector<DirectoryStamp> stamps;
    bool trusted = false;
    std::shared_ptr<const Listing> listing = std::make_shared<const Listing>();
    std::vector<PatternMatches> patterns;
    std::vector<uint32_t> by_alias;  // the aliased entries in alias order, made at the first open
};

// A listing is kept on disk between runs only when reading the directory costs more than reading a
// file: a small folder leaves no file behind.
constexpr size_t entries_worth_keeping = 1000;

struct DosFiles {
    std::vector<std::string> directories = {"."};  // the first holds what wins a shared name
    std::vector<Search> searches;
    uint32_t next_search_id = 1;
    std::vector<std::unique_ptr<OpenFile>> open_files;
    CachedListing listing;
    std::string listing_folder;  // where crowded directories' listings are kept between runs; "": nowhere
};

DosFiles dos_files;

bool valid_dos_char(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

bool valid_part(std::string_view part, size_t max_len) {
    if (part.size() > max_len) return false;
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return valid_dos_char(static_cast<unsigned char>(c)); });
}

// A plain 8.3 name: one to eight name characters, optionally a dot and up to three more.
bool valid_short_name(std::string_view name) {
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || !valid_part(base, 8)) return false;
    if (dot == std::string_view::npos) return true;
    return valid_part(name.substr(dot + 1), 3);
}

std::string valid_chars(std::string_view text, size_t max_len) {
    std::string out;
    for (char c : text) {
        if (out.size() == max_len) break;
        if (valid_dos_char(static_cast<unsigned char>(c))) out += upper(c);
    }
    return out;
}

// A name or pattern as the DOS directory entry holds it: eight name and three extension positions,
// blank-padded; "*" fills the rest of its part with "?".
bool to_template(std::string_view text, char out[11]) {
    std::memset(out, ' ', 11);
    const size_t dot = text.rfind('.');
    const std::string_view base = text.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    auto fill = [](std::string_view part, char* field, size_t width) {
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '*') {
                std::fill(field + i, field + width, '?');
                return true;
            }
            if (i == width) return false;
            field[i] = upper(part[i]);
        }
        return true;
    };
    return fill(base, out, 8) && fill(ext, out + 8, 3);
}

// The DOS names given so far in a listing: the plain 8.3 names, which are given in name order and so
// come sorted, and the aliases made for the rest.
struct TakenNames {
    std::vector<std::string_view> plain;
    std::unordered_set<std::string> aliases;
    bool has(const std::string& name) const {
        return std::binary_search(plain.begin(), plain.end(), std::string_view(name)) ||
               aliases.count(name) != 0;
    }
};

// The short alias of a host name that is not 8.3: six valid characters, "~" and a number that makes
// it unique, then the extension's valid characters when it has at most three: a longer extension
// gives none, so "notes.grfx" or "CAT.GRF~" never passes for a picture. `next_number` remembers, for
// each stem, where the search for a free number goes on, so a crowd of similar names stays cheap.
std::string make_alias(std::string_view host_name, const TakenNames& taken,
                       std::map<std::string, unsigned>& next_number) {
    const size_t dot = host_name.rfind('.');
    const bool has_ext = dot != std::string_view::npos && dot > 0;
    const std::string base = valid_chars(has_ext ? host_name.substr(0, dot) : host_name, 6);
    const std::string_view host_ext = has_ext ? host_name.substr(dot + 1) : "";
    const std::string ext = host_ext.size() <= 3 ? valid_chars(host_ext, 3) : "";
    unsigned& n = next_number[base + "." + ext];
    for (;;) {
        const std::string number = "~" + std::to_string(++n);
        std::string alias = base.substr(0, std::min(base.size(), 8 - number.size())) + number;
        if (!ext.empty()) alias += "." + ext;
        if (!taken.has(alias)) return alias;
    }
}

// Directories and regular files, and links to regular files, which read as harmlessly as the files
// (a picture folder linked from a photo collection); links to anything else, devices, sockets and
// pipes are left out. The entry's type comes with the directory read: only links cost a look.
bool listed(const std::string& directory, const dirent& entry, bool* directory_entry) {
    unsigned char type = entry.d_type;
    const bool link = type == DT_LNK;
    if (link || type == DT_UNKNOWN) {
        struct stat info;
        const std::string path = directory + "/" + entry.d_name;
        if (::stat(path.c_str(), &info) != 0) return false;
        if (link) {
            *directory_entry = false;
            return S_ISREG(info.st_mode);
        }
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    *directory_entry = type == DT_DIR;
    return type == DT_DIR || type == DT_REG;
}

bool stamp_of(const std::string& directory, DirectoryStamp* stamp) {
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0) return false;
    *stamp = {info.st_dev, info.st_ino, info.st_size, info.st_nlink, info.st_mtim, info.st_ctim};
    return true;
}

// A listing as it is read, in strings of its own; a Listing once whole.
struct ListingStore {
    std::string text;
    std::string upper;
    std::string aliases;
    std::vector<Listed> entries;
    bool links = false;
    std::string_view host_name(const Listed& e) const { return {text.data() + e.name_at, e.name_len}; }
    std::string_view upper_name(const Listed& e) const { return {upper.data() + e.name_at, e.name_len}; }
    std::string_view dos_name(const Listed& e) const {
        return e.alias_len != 0 ? std::string_view(aliases.data() + e.alias_at, e.alias_len) : upper_name(e);
    }
};

// One host directory's entries, their names added to the listing's text.
void read_layer(uint16_t layer, ListingStore* listing) {
    const std::string& directory = dos_files.directories[layer];
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    while (const dirent* found = ::readdir(dir)) {
        const std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;
        bool is_directory = false;
        listing->links = listing->links || found->d_type == DT_LNK;
        if (!listed(directory, *found, &is_directory)) continue;
        if (listing->entries.size() == max_listed_entries ||
            listing->text.size() + name.size() > max_listed_text)
            break;
        Listed entry;
        entry.layer = layer;
        entry.name_at = static_cast<uint32_t>(listing->text.size());
        entry.name_len = static_cast<uint16_t>(name.size());
        entry.directory = is_directory ? 1 : 0;
        listing->text.append(name);
        listing->upper.append(name);
        std::transform(listing->upper.end() - static_cast<std::ptrdiff_t>(name.size()), listing->upper.end(),
                       listing->upper.end() - static_cast<std::ptrdiff_t>(name.size()), upper);
        listing->entries.push_back(entry);
    }
    ::closedir(dir);
}

struct Place {
    uint64_t key;  // eight characters of the upper-case name, as a number that orders as they do
    uint32_t index;
};
using PlaceIt = std::vector<Place>::iterator;

// Ignoring case, as the player reads the names; the exact name breaks ties, then the directory's
// place in the stack. Eight characters at a time from `offset` on, each run that ties going on to
// the next eight: names that share a long start (a camera's, a date's) sort as fast as any.
void sort_places(const ListingStore& listing, PlaceIt first, PlaceIt last, size_t offset) {
    const std::vector<Listed>& entries = listing.entries;
    for (PlaceIt place = first; place != last; ++place) {
        const std::string_view name = listing.upper_name(entries[place->index]);
        uint64_t key = 0;
        for (size_t k = offset; k < offset + 8; ++k)
            key = key << 8 | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
        place->key = key;
    }
    std::sort(first, last, [](const Place& p, const Place& q) { return p.key < q.key; });
    for (PlaceIt run = first; run != last;) {
        PlaceIt end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
        if (end - run > 1) {
            // A tie ends where every name of the run ends: they are the same name but for case.
            const bool ended = std::all_of(
                run, end, [&](const Place& p) { return entries[p.index].name_len <= offset + 8; });
            if (!ended) {
                sort_places(listing, run, end, offset + 8);
            } else {
                std::sort(run, end, [&](const Place& p, const Place& q) {
                    const Listed& a = entries[p.index];
                    const Listed& b = entries[q.index];
                    const int by_host = listing.host_name(a).compare(listing.host_name(b));
                    return by_host != 0 ? by_host < 0 : a.layer < b.layer;
                });
            }
        }
        run = end;
    }
}

// The directory as DOS shows it, in name order so that aliases are stable. With stacked host
// directories a name (ignoring case, as DOS reads it) comes from the first directory that has it.
// Sizes are left to the searches that list the entries.
Listing read_listing() {
    ListingStore listing;
    for (size_t layer = 0; layer < dos_files.directories.size(); ++layer)
        read_layer(static_cast<uint16_t>(layer), &listing);
    std::vector<Listed>& entries = listing.entries;
    std::vector<Place> order(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i].index = i;
    sort_places(listing, order.begin(), order.end(), 0);
    std::vector<Listed> sorted;
    sorted.reserve(entries.size());
    for (const Place& place : order)
        sorted.push_back(entries[place.index]);
    entries = std::move(sorted);
    // The entries of one name sit together: those of any directory but the first that has it go.
    size_t kept = 0;
    for (size_t run = 0; run < entries.size();) {
        size_t end = run;
        uint16_t first_layer = entries[run].layer;
        const std::string_view name = listing.upper_name(entries[run]);
        while (end < entries.size() && listing.upper_name(entries[end]) == name)
            first_layer = std::min(first_layer, entries[end++].layer);
        for (size_t i = run; i < end; ++i) {
            if (entries[i].layer != first_layer) continue;
            entries[kept++] = entries[i];
        }
        run = end;
    }
    entries.resize(kept);
    // A plain 8.3 name is its own DOS name; the others, and the second of two names equal but for
    // case (which sort next to each other), get aliases.
    TakenNames taken;
    taken.plain.reserve(entries.size());
    std::vector<bool> plain(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view upper_name = listing.upper_name(entries[i]);
        if (!valid_short_name(listing.host_name(entries[i]))) continue;
        if (!taken.plain.empty() && taken.plain.back() == upper_name) continue;
        plain[i] = true;
        taken.plain.push_back(upper_name);
    }
    std::map<std::string, unsigned> next_number;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (plain[i]) continue;
        std::string alias = make_alias(listing.host_name(entries[i]), taken, next_number);
        entries[i].alias_at = static_cast<uint32_t>(listing.aliases.size());
        entries[i].alias_len = static_cast<uint8_t>(alias.size());
        listing.aliases += alias;
        taken.aliases.insert(std::move(alias));
    }
    for (Listed& entry : entries)
        to_template(listing.dos_name(entry), entry.dos_fields);
    const auto store = std::make_shared<const ListingStore>(std::move(listing));
    Listing whole;
    whole.storage = store;
    whole.entries = store->entries;
    whole.text = store->text;
    whole.upper = store->upper;
    whole.aliases = store->aliases;
    whole.links = store->links;
    return whole;
}

// The listing of the current directories read afresh, or taken back from the folder of kept listings
// when one kept there is of the same directories at the same stamps, and kept there when worth it.
Listing listing_of(const std::vector<DirectoryStamp>& stamps, bool trusted, time_t now) {
    if (dos_files.listing_folder.empty()) return read_listing();
    ListingKey key{{}, stamps};
    for (const std::string& directory : dos_files.directories) {
        std::error_code ec;
        const fs::path path = fs::absolute(directory, ec);
        if (ec) return read_listing();
        key.directories.push_back(path.lexically_normal().string());
    }
    const std::string file = listing_file(dos_files.listing_folder, key.directories);
    Listing listing;
    const KeptListing kept = load_listing(file, key, &listing);
    if (kept == KeptListing::loaded) return listing;
    listing = read_listing();
    if (!trusted) return listing;
    if (listing.entries.size() >= entries_worth_keeping && !listing.links) {
        save_listing(dos_files.listing_folder, file, listing_bytes(listing, key, now));
    } else if (kept == KeptListing::refused) {
        ::unlink(file.c_str());
    }
    return listing;
}

// The listing of the current directories, from the cache while none of them changed.
CachedListing& current_listing() {
    CachedListing& cache = dos_files.listing;
    std::vector<DirectoryStamp> stamps(dos_files.directories.size());
    bool stamped = true;
    for (size_t i = 0; i < stamps.size(); ++i)
        stamped = stamp_of(dos_files.directories[i], &stamps[i]) && stamped;
    if (stamped && cache.trusted && cache.directories == dos_files.directories && cache.stamps == stamps &&
        !listing_lost(*cache.listing)) {
        return cache;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bool trusted = stamped;
    for (const DirectoryStamp& stamp : stamps)
        trusted = trusted && now.tv_sec - stamp.last_change() > racy_seconds;
    cache.listing =
        std::make_shared<const Listing>(stamped ? listing_of(stamps, trusted, now.tv_sec) : read_listing());
    cache.patterns.clear();
    cache.by_alias.clear();
    cache.directories = dos_files.directories;
    cache.stamps = stamps;
    cache.trusted = trusted;
    return cache;
}

// The size DOS reports for a listed file: what it holds now, at most 4 GB.
uint32_t size_of(const Listing& listing, const Listed& entry) {
    if (entry.directory) return 0;
    std::error_code ec;
    const uintmax_t size =
        fs::file_size(fs::path(dos_files.directories[entry.layer]) / listing.host_name(entry), ec);
    return ec ? 0 : static_cast<uint32_t>(std::min<uintmax_t>(size, UINT32_MAX));
}

bool valid_pattern(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > 12) return false;
    bool dot_seen = false;
    for (char c : pattern) {
        if (c == '.') {
            if (dot_seen) return false;
            dot_seen = true;
        } else if (c != '*' && c != '?' && !valid_dos_char(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// A pattern as masks over a name's eleven positions, eight and three: "?" takes any character, every
// other position only its own, so a crowded listing is searched a word at a time.
struct PatternMask {
    uint64_t head_mask = 0;
    uint64_t head = 0;
    uint32_t tail_mask = 0;
    uint32_t tail = 0;
    explicit PatternMask(const char pattern[11]) {
        char mask[11];
        for (int i = 0; i < 11; ++i)
            mask[i] = pattern[i] == '?' ? '\0' : static_cast<char>(0xFF);
        std::memcpy(&head_mask, mask, 8);
        std::memcpy(&head, pattern, 8);
        std::memcpy(&tail_mask, mask + 8, 3);
        std::memcpy(&tail, pattern + 8, 3);
        head &= head_mask;
        tail &= tail_mask;
    }
    bool matches(const char name[11]) const {
        uint64_t name_head;
        uint32_t name_tail = 0;
        std::memcpy(&name_head, name, 8);
        std::memcpy(&name_tail, name + 8, 3);
        return (name_head & head_mask) == head && (name_tail & tail_mask) == tail;
    }
};

// The listing's entries that match `pattern_template`, from the cache when it was searched lately.
std::shared_ptr<const Matches> matches_of(CachedListing& cache, const char pattern_template[11], int attrib) {
    const bool directories = (attrib & FA_DIREC) != 0;
    std::string key(pattern_template, 11);
    key += directories ? 'D' : '-';
    for (const PatternMatches& kept : cache.patterns) {
        if (kept.key == key) return kept.matches;
    }
    auto found = std::make_shared<Matches>();
    const std::span<const Listed> entries = cache.listing->entries;
    // Room for every entry, which costs memory only as far as the matches fill it.
    found->reserve(entries.size());
    const PatternMask pattern(pattern_template);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].directory != 0 && !directories) continue;
        if (pattern.matches(entries[i].dos_fields)) found->push_back(i);
    }
    if (cache.patterns.size() == kept_patterns) cache.patterns.erase(cache.patterns.begin());
    cache.patterns.push_back({std::move(key), found});
    return found;
}

void fill_found(const Search& search, uint32_t index, DosFindData* found) {
    const Listing& listing = *search.listing;
    const Listed& entry = listing.entries[(*search.matches)[index]];
    const std::string_view dos_name = listing.dos_name(entry);
    std::memset(found->name, 0, sizeof found->name);
    std::memcpy(found->name, dos_name.data(), std::min(dos_name.size(), sizeof found->name - 1));
    found->attrib = entry.directory ? FA_DIREC : FA_ARCH;
    found->size = size_of(listing, entry);
    found->search = search.id;
    found->index = index;
}

struct ByUpperName {
    const Listing& listing;
    bool operator()(const Listed& a, std::string_view b) const { return listing.upper_name(a) < b; }
    bool operator()(std::string_view a, const Listed& b) const { return a < listing.upper_name(b); }
};

// Exact host name first, then the same name in another case, then a short alias. The entries are
// in upper-case name order, so the first two are one look-up; the aliases get an order of their own.
const Listed* resolve(CachedListing& cache, const std::string& name) {
    const Listing& listing = *cache.listing;
    const std::span<const Listed> entries = listing.entries;
    const std::string wanted = upper_case(name);
    const auto [first, last] = std::equal_range(entries.begin(), entries.end(), wanted, ByUpperName{listing});
    for (auto it = first; it != last; ++it) {
        if (listing.host_name(*it) == name) return &*it;
    }
    if (first != last) return &*first;
    if (cache.by_alias.empty()) {
        for (uint32_t i = 0; i < entries.size(); ++i) {
            if (entries[i].alias_len != 0) cache.by_alias.push_back(i);
        }
        std::sort(cache.by_alias.begin(), cache.by_alias.end(), [&](uint32_t a, uint32_t b) {
            return listing.dos_name(entries[a]) < listing.dos_name(entries[b]);
        });
    }
    const auto alias = std::lower_bound(
        cache.by_alias.begin(), cache.by_alias.end(), std::string_view(wanted),
        [&](uint32_t i, std::string_view text) { return listing.dos_name(entries[i]) < text; });
    if (alias != cache.by_alias.end() && listing.dos_name(entries[*alias]) == wanted) return &entries[*alias];
    return nullptr;
}

bool refill(OpenFile& file) {
    file.pos = 0;
    file.len = file.at_end ? 0 : std::fread(file.buffer.data(), 1, file.buffer.size(), file.file.get());
    file.at_end = file.len < file.buffer.size();
    return file.len > 0;
}

OpenFile* find_open(const DosFile* handle) {
    for (const auto& file : dos_files.open_files) {
        if (reinterpret_cast<const DosFile*>(file.get()) == handle) return file.get();
    }
    return nullptr;
}

}  // namespace

int dos_find_first(const char* pattern, int attrib, DosFindData* found) {
    if (pattern == nullptr || found == nullptr || !valid_pattern(pattern)) return -1;
    char pattern_template[11];
    if (!to_template(pattern, pattern_template)) return -1;
    CachedListing& cache = current_listing();
    Search search;
    search.listing = cache.listing;
    search.matches = matches_of(cache, pattern_template, attrib);
    if (search.matches->empty()) return -1;
    search.id = dos_files.next_search_id++;
    if (dos_files.searches.size() == kept_searches) dos_files.searches.erase(dos_files.searches.begin());
    dos_files.searches.push_back(std::move(search));
    fill_found(dos_files.searches.back(), 0, found);
    return 0;
}

int dos_find_next(DosFindData* found) {
    if (found == nullptr) return -1;
    for (const Search& search : dos_files.searches) {
        if (search.id != found->search) continue;
        if (found->index >= search.matches->size() || found->index + 1 >= search.matches->size()) return -1;
        fill_found(search, found->index + 1, found);
        return 0;
    }
    return -1;
}

void dos_split_name(const char* path, char name[9], char ext[5]) {
    name[0] = '\0';
    ext[0] = '\0';
    if (path == nullptr) return;
    std::string_view text(path);
    const size_t slash = text.find_last_of("\\/:");
    if (slash != std::string_view::npos) text.remove_prefix(slash + 1);
    const size_t dot = text.rfind('.');
    const std::string_view base = text.substr(0, std::min(dot, text.size()));
    const size_t base_len = std::min<size_t>(base.size(), 8);
    std::memcpy(name, base.data(), base_len);
    name[base_len] = '\0';
    if (dot == std::string_view::npos) return;
    const std::string_view dotted = text.substr(dot);
    const size_t ext_len = std::min<size_t>(dotted.size(), 4);
    std::memcpy(ext, dotted.data(), ext_len);
    ext[ext_len] = '\0';
}

DosFile* dos_open(const char* name) {
    if (name == nullptr || !valid_short_name(name)) return nullptr;
    if (dos_files.open_files.size() == max_open_files) return nullptr;
    // A link is followed; what the entry leads to now must be a plain file, checked on the open
    // file itself, and the open never waits for the writer of a pipe. A name the first directory
    // holds exactly is its own entry whatever else is there (the exact name wins, and so does the
    // first directory), so it opens without the listing: a picture named from the start costs the
    // same in a crowded folder as in a small one.
    int fd = open_plain_file((fs::path(dos_files.directories.front()) / name).string());
    if (fd < 0) {
        CachedListing& cache = current_listing();
        const Listed* entry = resolve(cache, name);
        if (entry == nullptr || entry->directory) return nullptr;
        fd = open_plain_file(
            (fs::path(dos_files.directories[entry->layer]) / cache.listing->host_name(*entry)).string());
    }
    if (fd < 0) return nullptr;
    auto file = std::make_unique<OpenFile>();
    file->file.reset(fdopen(fd, "rb"));
    if (!file->file) {
        ::close(fd);
        return nullptr;
    }
    dos_files.open_files.push_back(std::move(file));
    return reinterpret_cast<DosFile*>(dos_files.open_files.back().get());
}

int dos_getc(DosFile* handle) {
    OpenFile* file = find_open(handle);
    if (file == nullptr) return -1;
    if (file->pos == file->len && !refill(*file)) return -1;
    return file->buffer[file->pos++];
}

size_t dos_read(void* buffer, size_t count, DosFile* handle) {
    OpenFile* file = find_open(handle);
    if (file == nullptr || buffer == nullptr) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (file->pos == file->len && !refill(*file)) break;
        const size_t step = std::min(count - done, file->len - file->pos);
        std::memcpy(out + done, file->buffer.data() + file->pos, step);
        file->pos += step;
        done += step;
    }
    return done;
}

void dos_close(DosFile* handle) {
    auto& files = dos_files.open_files;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [handle](const auto& file) {
                                   return reinterpret_cast<const DosFile*>(file.get()) == handle;
                               }),
                files.end());
}

namespace {
// Readable, without reading it: the first search reads it.
bool readable_directory(const std::string& host_dir) {
    std::error_code ec;
    if (host_dir.empty() || !fs::is_directory(host_dir, ec)) return false;
    DIR* probe = ::opendir(host_dir.c_str());
    if (probe == nullptr) return false;
    ::closedir(probe);
    return true;
}
}  // namespace

bool dos_set_directory(const std::string& host_dir) {
    return dos_set_directories({host_dir});
}

bool dos_set_directories(const std::vector<std::string>& host_dirs) {
    if (host_dirs.empty() || host_dirs.size() > max_stacked_directories ||
        !std::all_of(host_dirs.begin(), host_dirs.end(), readable_directory))
        return false;
    dos_files.directories = host_dirs;
    dos_files.searches.clear();
    return true;
}

const std::string& dos_directory() {
    return dos_files.directories.front();
}

void dos_set_listing_folder(const std::string& folder) {
    dos_files.listing_folder = folder;
}

const std::string& dos_listing_folder() {
    return dos_files.listing_folder;
}

bool dos_name_char(char c) {
    return valid_dos_char(static_cast<unsigned char>(c));
}

void dos_files_reset() {
    dos_files = DosFiles{};
}
