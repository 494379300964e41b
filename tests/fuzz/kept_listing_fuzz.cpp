// Fuzz target: a listing made from the input's bytes, kept as the game keeps it, then read back,
// whole and after one byte of the kept file is changed or the file is cut. The whole file reads back
// exactly when an independent look finds the listing sound (names a directory could hold, in the
// search's order, each upper-case name the host name's, fields within their ranges), and then as
// the same listing; a file changed or cut never reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/services/listing_cache.h"

namespace {

constexpr time_t written_at = 1'700'000'000;

struct Made {
    std::vector<Listed> entries;
    std::string text;
    std::string upper;
    std::string aliases;
    Listing view() const {
        Listing l;
        l.entries = entries;
        l.text = text;
        l.upper = upper;
        l.aliases = aliases;
        return l;
    }
};

struct Input {
    const uint8_t* at;
    const uint8_t* end;
    bool more() const { return at < end; }
    uint8_t next() { return at < end ? *at++ : 0; }
};

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Each entry: its name's length, its alias's, a flags byte (directory, layer, upper case kept
// wrong), then the name's bytes, the alias's, and eleven DOS fields.
Made make(Input* in) {
    Made m;
    while (in->more() && m.entries.size() < 64) {
        Listed e;
        e.name_len = static_cast<uint16_t>(in->next() % 24);
        e.alias_len = static_cast<uint8_t>(in->next() % 15);
        const uint8_t flags = in->next();
        e.directory = static_cast<uint8_t>(flags & 3);
        e.layer = static_cast<uint16_t>((flags >> 2) & 3);
        e.name_at = static_cast<uint32_t>(m.text.size());
        e.alias_at = static_cast<uint32_t>(m.aliases.size());
        for (int i = 0; i < e.name_len; ++i) {
            const char c = static_cast<char>(in->next());
            m.text += c;
            m.upper += (flags & 0x10) != 0 && i == 0 ? c : upper(c);
        }
        for (int i = 0; i < e.alias_len; ++i)
            m.aliases += static_cast<char>(in->next());
        for (char& field : e.dos_fields)
            field = static_cast<char>(in->next());
        m.entries.push_back(e);
    }
    return m;
}

bool sound(const Made& m, size_t directories) {
    const Listing l = m.view();
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const Listed& e = m.entries[i];
        const std::string_view name = l.host_name(e);
        if (name.empty() || name == "." || name == ".." || name.find('/') != name.npos ||
            name.find('\0') != name.npos || e.alias_len > 12 || e.directory > 1 || e.layer >= directories)
            return false;
        for (size_t k = 0; k < name.size(); ++k) {
            if (l.upper_name(e)[k] != upper(name[k])) return false;
        }
        if (i == 0) continue;
        const Listed& before = m.entries[i - 1];
        const int by_upper = l.upper_name(before).compare(l.upper_name(e));
        if (by_upper > 0 || (by_upper == 0 && l.host_name(before) >= name)) return false;
    }
    return true;
}

bool parses(const std::string& bytes, const ListingKey& key, Listing* out) {
    auto storage = std::make_shared<std::vector<uint64_t>>(bytes.size() / 8 + 1);
    std::memcpy(storage->data(), bytes.data(), bytes.size());
    return parse_listing(storage, reinterpret_cast<const char*>(storage->data()), bytes.size(), key, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Input in{data + 2, data + size};
    const Made made = make(&in);
    DirectoryStamp stamp;
    stamp.inode = 7;
    stamp.modified.tv_sec = written_at - 60;
    const ListingKey key{{"/pictures", "/bundled"}, {stamp, stamp}};
    const std::string bytes = listing_bytes(made.view(), key, written_at);

    Listing back;
    const bool read = parses(bytes, key, &back);
    FUZZ_CHECK(read == sound(made, key.directories.size()), "read %d of %zu entries", read,
               made.entries.size());
    if (read) {
        FUZZ_CHECK(back.entries.size() == made.entries.size(), "%zu entries back", back.entries.size());
        const Listing view = made.view();
        for (size_t i = 0; i < made.entries.size(); ++i) {
            const Listed& a = made.entries[i];
            const Listed& b = back.entries[i];
            FUZZ_CHECK(view.host_name(a) == back.host_name(b) && view.dos_name(a) == back.dos_name(b) &&
                           std::memcmp(a.dos_fields, b.dos_fields, 11) == 0 && a.directory == b.directory &&
                           a.layer == b.layer,
                       "entry %zu differs", i);
        }
    }
    // The first two bytes: where one byte of the kept file changes, and where it is cut.
    const size_t changed_at = data[0] * bytes.size() / 256;
    std::string changed = bytes;
    changed[changed_at] = static_cast<char>(changed[changed_at] ^ 0x5A);
    FUZZ_CHECK(!parses(changed, key, &back), "read with byte %zu changed", changed_at);
    const size_t cut = data[1] * bytes.size() / 256;
    FUZZ_CHECK(!parses(bytes.substr(0, cut), key, &back), "read cut to %zu", cut);
    return 0;
}
