/*
 * Builds PNG and JPEG files byte by byte in strings, and measures how far a piece of work raises
 * the process's peak memory. The PNG side computes how many filtered bytes the picture needs,
 * packs that many zeros into a tiny deflate stream and wraps it in chunks with checksums. The JPEG
 * side shares one set of headers between a baseline picture of identical blocks and a progressive
 * one whose scans are empty. Sizes and checksums are derived from the content, so a change to the
 * data must go through the same helpers.
 */
#include "support/hostile_photos.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Most significant byte first, as PNG stores its numbers: 258 becomes 00 00 01 02.
void put_u32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// Also most significant byte first: 640 becomes 02 80. Only the low 16 bits are kept.
void put_u16(std::string& out, int v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The CRC-32 that PNG chunks carry, one table lookup per byte. The table is built on the first
// call and kept.
uint32_t crc32(const std::string& bytes) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers the type as well. An empty chunk
    // thus has length 0 but still a checksum over its four type letters.
    put_u32(png, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    put_u32(png, crc32(body));
}

// Deflate's bits, least significant first; Huffman codes go in from their first bit.
class Bits {
  public:
    void put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    void code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            bit((code >> i) & 1);
    }
    std::string finish() {
        // A partly filled last byte goes out with zeros in its unused high bits. The state is not
        // reset, so this is called once, at the end.
        if (used_ > 0) bytes_ += static_cast<char>(current_);
        return bytes_;
    }

  private:
    void bit(uint32_t b) {
        // The first bit lands in the lowest position: bits 1, 1, 0 make the value 3 so far.
        current_ |= b << used_;
        if (++used_ == 8) {
            bytes_ += static_cast<char>(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    std::string bytes_;
    uint32_t current_ = 0;
    int used_ = 0;
};

// `count` zero bytes as a zlib stream: one literal, then copies of 258 bytes at distance 1, in one
// block of deflate's fixed codes.
std::string zlib_zeros(uint64_t count) {
    Bits bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    uint64_t left = count;
    const auto literal_zero = [&] {
        bits.code(0x30, 8);
        --left;
    };
    // A copy at distance 1 repeats the byte before it, so one literal must come first. For 600
    // zeros: 1 literal, 2 copies (516 bytes), then 83 literals.
    if (left > 0) literal_zero();
    while (left >= 258) {
        bits.code(0xC5, 8);  // length 258
        bits.code(0, 5);     // distance 1
        left -= 258;
    }
    while (left > 0)
        literal_zero();
    bits.code(0, 7);  // end of block
    std::string out = "\x78\x01";
    out += bits.finish();
    // Over zeros the low sum stays at 1 and the high sum grows by 1 a byte, modulo 65521. For 600
    // zeros this gives 0x02580001.
    put_u32(out, static_cast<uint32_t>((count % 65521) << 16 | 1));  // Adler-32 of zeros
    return out;
}

// The filtered bytes of a grey 8-bit picture: a filter byte and the pixels of each row of each pass.
uint64_t filtered_size(int width, int height, bool interlaced) {
    if (!interlaced) return static_cast<uint64_t>(height) * (1 + static_cast<uint64_t>(width));
    static constexpr int start_x[7] = {0, 4, 0, 2, 0, 1, 0}, step_x[7] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int start_y[7] = {0, 0, 4, 0, 2, 0, 1}, step_y[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        // Rounds up, and gives 0 when the picture ends before the pass's first pixel. A 5 x 5
        // picture has 25 pixels in 11 pass rows, so 36 bytes in all, against 30 when not
        // interlaced.
        const int w = width > start_x[pass] ? (width - start_x[pass] + step_x[pass] - 1) / step_x[pass] : 0;
        const int h = height > start_y[pass] ? (height - start_y[pass] + step_y[pass] - 1) / step_y[pass] : 0;
        // A pass without pixels has no rows, and so no filter bytes either.
        if (w > 0 && h > 0) total += static_cast<uint64_t>(h) * (1 + static_cast<uint64_t>(w));
    }
    return total;
}

void jpeg_segment(std::string& out, int marker, const std::string& body) {
    out += '\xFF';
    out += static_cast<char>(marker);
    // The length includes its own two bytes: a body of 65 bytes is written as 67.
    put_u16(out, static_cast<int>(body.size()) + 2);
    out += body;
}

// Start of image, a flat quantisation table, the frame (`frame_marker`: baseline or progressive)
// of one grey component, and Huffman tables of one code each: DC difference 0 and end of block.
std::string jpeg_start(int frame_marker, int width, int height) {
    std::string out = "\xFF\xD8";
    jpeg_segment(out, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    std::string frame = "\x08";
    put_u16(frame, height);
    put_u16(frame, width);
    // The explicit length keeps the zero at the end, where a plain C string would stop.
    frame += std::string("\x01\x01\x11\x00", 4);
    jpeg_segment(out, frame_marker, frame);
    // Sixteen counts, then the values: one code of length 1, the single bit 0, which stands for
    // the value 0. A block therefore takes two bits, one from each table.
    for (const char table_class : {'\x00', '\x10'}) {
        std::string table(1, table_class);
        table += '\x01';
        table += std::string(15, '\0');
        table += '\0';
        jpeg_segment(out, 0xC4, table);
    }
    return out;
}

// `first` and `last` bound the coefficients the scan covers: 0 to 63 for a whole baseline block, 0
// to 0 for the DC coefficient alone.
std::string jpeg_scan(int first, int last) {
    std::string scan = "\x01\x01";
    scan += '\0';
    scan += static_cast<char>(first);
    scan += static_cast<char>(last);
    scan += '\0';
    std::string out;
    jpeg_segment(out, 0xDA, scan);
    return out;
}

size_t resident_peak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The figure is in KiB. Without such a line the result is 0.
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

}  // namespace

std::string zero_png(int width, int height, bool interlaced) {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    // Eight bits, grey, then the standard compression and filter methods. The string holds zeros,
    // hence its explicit length.
    header += std::string("\x08\x00\x00\x00", 4);
    header += interlaced ? '\x01' : '\x00';
    put_chunk(png, "IHDR", header);
    // Filter type 0 leaves pixels as they are, so filter bytes and black pixels form one unbroken
    // run of zeros.
    put_chunk(png, "IDAT", zlib_zeros(filtered_size(width, height, interlaced)));
    put_chunk(png, "IEND", "");
    return png;
}

std::string blank_jpeg(int width, int height) {
    std::string out = jpeg_start(0xC0, width, height);
    out += jpeg_scan(0, 63);
    // Blocks are counted rounding up: 17 x 9 needs 3 x 2 blocks, so 12 bits, written as one zero
    // byte and then 0x0F.
    const uint64_t bits = static_cast<uint64_t>((width + 7) / 8) * ((height + 7) / 8) * 2;
    out += std::string(bits / 8, '\0');
    if (bits % 8 != 0) out += static_cast<char>(0xFF >> (bits % 8));  // padded with ones
    out += "\xFF\xD9";
    return out;
}

std::string empty_scans_jpeg(int width, int height, int scans) {
    std::string out = jpeg_start(0xC2, width, height);
    // Scan headers follow one another with no coded data between them, at 10 bytes a scan.
    for (int i = 0; i < scans; ++i)
        out += jpeg_scan(0, 0);
    out += "\xFF\xD9";
    return out;
}

size_t peak_memory_growth(const std::function<void()>& work) {
    // Writing 5 sets the peak back to what the process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const size_t before = resident_peak();
    work();
    const size_t after = resident_peak();
    // The sizes are unsigned, so a peak that did not rise must give 0 rather than wrap round.
    return after > before ? after - before : 0;
}
