// The kept listing's file: what it takes back is exactly what was kept, and nothing else is taken:
// a file cut short, damaged anywhere, forged with a sound checksum, of other directories or of the
// same ones since changed, or not a plain file of the player's own, is refused.
#include "platform/services/listing_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr time_t written_at = 1'700'000'000;

// A listing made by hand, as the directory search would keep it: names in upper-case order, the
// text in any order, an alias for the long name and for the second of two names alike but for case.
struct HandListing {
    std::vector<Listed> entries;
    std::string text;
    std::string upper;
    std::string aliases;

    void add(const std::string& name, const std::string& alias, bool directory, uint16_t layer) {
        Listed e;
        e.name_at = static_cast<uint32_t>(text.size());
        e.name_len = static_cast<uint16_t>(name.size());
        e.alias_at = static_cast<uint32_t>(aliases.size());
        e.alias_len = static_cast<uint8_t>(alias.size());
        e.directory = directory ? 1 : 0;
        e.layer = layer;
        const std::string dos = alias.empty() ? upper_of(name) : alias;
        std::memset(e.dos_fields, ' ', sizeof e.dos_fields);
        const size_t dot = dos.find('.');
        std::memcpy(e.dos_fields, dos.data(), std::min<size_t>(std::min(dot, dos.size()), 8));
        if (dot != std::string::npos)
            std::memcpy(e.dos_fields + 8, dos.data() + dot + 1, std::min<size_t>(dos.size() - dot - 1, 3));
        text += name;
        upper += upper_of(name);
        aliases += alias;
        entries.push_back(e);
    }
    static std::string upper_of(std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }
    Listing view() const {
        Listing l;
        l.entries = entries;
        l.text = text;
        l.upper = upper;
        l.aliases = aliases;
        return l;
    }
};

HandListing sample() {
    HandListing h;
    h.add("ALPS.GRF", "", false, 0);
    h.add("Cat.PCX", "", false, 1);
    h.add("cat.pcx", "CAT~1.PCX", false, 1);
    h.add("holiday photo.pcx", "HOLIDA~1.PCX", false, 0);
    h.add("old", "", true, 0);
    return h;
}

DirectoryStamp stamp(long inode) {
    DirectoryStamp s;
    s.device = 2049;
    s.inode = static_cast<ino_t>(inode);
    s.size = 4096;
    s.links = 3;
    s.modified = {written_at - 100, 5};
    s.changed = {written_at - 90, 7};
    return s;
}

ListingKey sample_key() {
    return {{"/home/player/pictures", "/usr/share/tessaro/pictures"}, {stamp(11), stamp(12)}};
}

// What the listing says of each entry, as the directory search shows and opens it.
std::vector<std::string> shown(const Listing& l) {
    std::vector<std::string> lines;
    for (const Listed& e : l.entries) {
        lines.push_back(std::string(l.host_name(e)) + "|" + std::string(l.upper_name(e)) + "|" +
                        std::string(l.dos_name(e)) + "|" + std::string(e.dos_fields, 11) + "|" +
                        std::to_string(e.directory) + "|" + std::to_string(e.layer));
    }
    return lines;
}

bool parses(const std::string& bytes, const ListingKey& key, Listing* out = nullptr) {
    // A copy of its own, aligned as a mapped file is, kept as the listing's storage.
    auto storage = std::make_shared<std::vector<uint64_t>>(bytes.size() / 8 + 1);
    std::memcpy(storage->data(), bytes.data(), bytes.size());
    Listing scratch;
    return parse_listing(storage, reinterpret_cast<const char*>(storage->data()), bytes.size(), key,
                         out != nullptr ? out : &scratch);
}

class ListingCacheTest : public TessaroTest {};

TEST_F(ListingCacheTest, WhatIsKeptComesBackExactly) {
    const HandListing h = sample();
    // The names read in the reverse of their order, as a directory may give them: the kept file
    // puts each name and alias where its entry's place puts it.
    HandListing read_order;
    for (auto e = h.entries.rbegin(); e != h.entries.rend(); ++e) {
        read_order.add(std::string(h.view().host_name(*e)),
                       std::string(h.aliases.substr(e->alias_at, e->alias_len)), e->directory != 0, e->layer);
    }
    std::reverse(read_order.entries.begin(), read_order.entries.end());
    ASSERT_NE(read_order.text, h.text);
    Listing back;
    ASSERT_TRUE(parses(listing_bytes(read_order.view(), sample_key(), written_at), sample_key(), &back));
    EXPECT_EQ(shown(back), shown(h.view()));
    EXPECT_EQ(back.text, h.text);
    EXPECT_EQ(back.aliases, h.aliases);
    Listing empty;
    ASSERT_TRUE(parses(listing_bytes(HandListing{}.view(), sample_key(), written_at), sample_key(), &empty));
    EXPECT_TRUE(empty.entries.empty());
    // Every byte a host name may hold, in each of the eight places of a word, upper-cased as the
    // search does it: only 'a' to 'z' change.
    for (size_t shift = 0; shift < 8; ++shift) {
        std::string name(shift, 'A');
        for (int c = 1; c < 256; ++c) {
            if (c != '/') name += static_cast<char>(c);
        }
        HandListing every_byte;
        every_byte.add(name, "EVERY~1", false, 0);
        Listing back_every;
        EXPECT_TRUE(
            parses(listing_bytes(every_byte.view(), sample_key(), written_at), sample_key(), &back_every));
        every_byte.upper[shift + 'q' - 2] = 'q';  // 'q' left as it is
        EXPECT_FALSE(parses(listing_bytes(every_byte.view(), sample_key(), written_at), sample_key()));
    }
}

// Every byte of the file counts: cut anywhere or changed anywhere, it is refused.
TEST_F(ListingCacheTest, ATruncatedOrDamagedFileIsRefused) {
    const std::string bytes = listing_bytes(sample().view(), sample_key(), written_at);
    ASSERT_TRUE(parses(bytes, sample_key()));
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(parses(bytes.substr(0, size), sample_key())) << "cut to " << size;
    EXPECT_FALSE(parses(bytes + '\0', sample_key()));
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (const int flip : {0x01, 0x20, 0x80}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            EXPECT_FALSE(parses(damaged, sample_key())) << "byte " << at << " ^ " << flip;
        }
    }
}

// Files whose checksum is sound, made by the writer itself from listings no directory read gives.
TEST_F(ListingCacheTest, AForgedListingIsRefused) {
    struct Forgery {
        const char* name;
        std::function<void(HandListing&)> forge;
    };
    // Each alone in a listing, or kept in order, so that nothing else gives it away.
    const std::vector<Forgery> forgeries = {
        {"a name with a slash", [](HandListing& h) { h.add("zz/passwd", "ZZPASS~1", false, 0); }},
        {"the parent's name",
         [](HandListing& h) {
             h = {};
             h.add("..", "", true, 0);
         }},
        {"the directory's own name",
         [](HandListing& h) {
             h = {};
             h.add(".", "", true, 0);
         }},
        {"a name with a NUL", [](HandListing& h) { h.add(std::string("z\0z", 3), "Z~1", false, 0); }},
        {"an empty name",
         [](HandListing& h) {
             h = {};
             h.add("", "", false, 0);
         }},
        {"names out of order", [](HandListing& h) { std::swap(h.entries[0], h.entries[3]); }},
        {"a name twice", [](HandListing& h) { h.add("old", "", true, 0); }},
        {"upper case that is not the name's", [](HandListing& h) { h.upper[0] = 'B'; }},
        {"a layer past the directories", [](HandListing& h) { h.entries[1].layer = 2; }},
        {"a directory flag of 2", [](HandListing& h) { h.entries[4].directory = 2; }},
        {"an alias past 12 characters",
         [](HandListing& h) { h.add("zebra stripes.pcx", "ZEBRAS~1.PCXX", false, 0); }},
    };
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.name);
        HandListing h = sample();
        forgery.forge(h);
        EXPECT_FALSE(parses(listing_bytes(h.view(), sample_key(), written_at), sample_key()));
    }
}

// The same listing, asked for by other directories or by the same ones since changed.
TEST_F(ListingCacheTest, AListingOfOtherDirectoriesOrOfAChangedOneIsRefused) {
    const std::string bytes = listing_bytes(sample().view(), sample_key(), written_at);
    struct Asked {
        const char* name;
        std::function<void(ListingKey&)> change;
    };
    const std::vector<Asked> asked = {
        {"another path", [](ListingKey& k) { k.directories[0] = "/home/player/pictures2"; }},
        {"the stack in another order",
         [](ListingKey& k) {
             std::swap(k.directories[0], k.directories[1]);
             std::swap(k.stamps[0], k.stamps[1]);
         }},
        {"one directory fewer",
         [](ListingKey& k) {
             k.directories.pop_back();
             k.stamps.pop_back();
         }},
        {"another device", [](ListingKey& k) { k.stamps[0].device = 2050; }},
        {"another inode", [](ListingKey& k) { k.stamps[1].inode = 13; }},
        {"another size", [](ListingKey& k) { k.stamps[0].size = 8192; }},
        {"another link count", [](ListingKey& k) { k.stamps[0].links = 4; }},
        {"modified a nanosecond later", [](ListingKey& k) { k.stamps[1].modified.tv_nsec += 1; }},
        {"changed a second later", [](ListingKey& k) { k.stamps[0].changed.tv_sec += 1; }},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.name);
        ListingKey key = sample_key();
        a.change(key);
        EXPECT_FALSE(parses(bytes, key));
    }
    // Kept within the racy seconds of a change: the change's own tick may hide a second one.
    ListingKey racy = sample_key();
    racy.stamps[1].changed.tv_sec = written_at - racy_seconds;
    EXPECT_FALSE(parses(listing_bytes(sample().view(), racy, written_at), racy));
    racy.stamps[1].changed.tv_sec = written_at - racy_seconds - 1;
    EXPECT_TRUE(parses(listing_bytes(sample().view(), racy, written_at), racy));
    // A time of writing no clock gives, at the far end of its range.
    EXPECT_FALSE(parses(listing_bytes(sample().view(), racy, std::numeric_limits<time_t>::min()), racy));
}

TEST_F(ListingCacheTest, OnlyAPlainFileOfThePlayersOwnIsRead) {
    const fs::path folder = temp_path("cache/tessaro");
    const std::string file = listing_file(folder.string(), sample_key().directories);
    Listing out;
    EXPECT_EQ(load_listing(file, sample_key(), &out), KeptListing::none);
    ASSERT_TRUE(
        save_listing(folder.string(), file, listing_bytes(sample().view(), sample_key(), written_at)));
    ASSERT_EQ(load_listing(file, sample_key(), &out), KeptListing::loaded);
    EXPECT_EQ(shown(out), shown(sample().view()));

    const fs::path moved = temp_path("kept");
    fs::rename(file, moved);
    fs::create_symlink(moved, file);
    EXPECT_EQ(load_listing(file, sample_key(), &out), KeptListing::refused) << "a link";
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(load_listing(file, sample_key(), &out), KeptListing::refused) << "a pipe, without waiting";
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(load_listing(file, sample_key(), &out), KeptListing::refused) << "a directory";
    fs::remove(file);
    fs::rename(moved, file);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        EXPECT_EQ(load_listing(file, sample_key(), &out), KeptListing::refused) << "another user's";
    }
}

TEST_F(ListingCacheTest, KeptPrivatelyAndAtomically) {
    const fs::path folder = temp_path("cache/deeper/tessaro");
    const std::string file = listing_file(folder.string(), sample_key().directories);
    // The file's name is the directories' own, and another stack gets another.
    EXPECT_NE(file, listing_file(folder.string(), {"/home/player/pictures"}));
    EXPECT_EQ(fs::path(file).parent_path(), folder);
    ASSERT_TRUE(save_listing(folder.string(), file, "first"));
    for (const fs::path& made : {temp_path("cache/deeper"), folder}) {
        struct stat info;
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(save_listing(folder.string(), file, "second"));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary left";

    // A folder that cannot be made (a file stands in its way, even for root) keeps nothing.
    std::ofstream(temp_path("blocked")) << "x";
    const std::string blocked = temp_path("blocked/tessaro").string();
    EXPECT_FALSE(save_listing(blocked, listing_file(blocked, {"/p"}), "x"));
}

// Two games keeping the same folder's listing while a third takes it back: the reader sees the
// one listing or the other, whole, never a mixture or a part.
TEST_F(ListingCacheTest, GamesKeepingAtOnceNeverLeaveAPartialFile) {
    const fs::path folder = temp_path("cache/tessaro");
    const ListingKey key = sample_key();
    const std::string file = listing_file(folder.string(), key.directories);
    HandListing sorted_bigger;
    sorted_bigger.add("ALPS.GRF", "", false, 0);
    for (int i = 0; i < 2000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%05d.GRF", i);
        sorted_bigger.add(name, "", false, 0);
    }
    const std::string one = listing_bytes(sample().view(), key, written_at);
    const std::string other = listing_bytes(sorted_bigger.view(), key, written_at);
    ASSERT_TRUE(save_listing(folder.string(), file, one));
    std::atomic<bool> stop{false};
    auto writer = [&](const std::string& bytes) {
        while (!stop)
            save_listing(folder.string(), file, bytes);
    };
    std::thread a(writer, one);
    std::thread b(writer, other);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        Listing out;
        if (load_listing(file, key, &out) != KeptListing::loaded) {
            ++refused;
            continue;
        }
        EXPECT_TRUE(out.entries.size() == 5 || out.entries.size() == 2001);
    }
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(refused, 0);
}

}  // namespace
