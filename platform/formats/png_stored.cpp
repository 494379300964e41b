/*
 * Assembles a PNG in memory, from the signature through the chunks to the end marker. The rows
 * gain their filter bytes, are wrapped as an uncompressed zlib stream, and become the data of a
 * single image chunk. Chunks are appended to one growing buffer, so the order of the calls is the
 * order in the file. Nothing is checked here: the dimensions, row pointer and palette must already
 * be valid.
 */
#include "platform/formats/png_stored.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Precomputes the CRC of each byte value, low bit first, so that crc32_of takes one lookup a byte
// instead of eight shifts.
std::array<uint32_t, 256> crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t crc32_of(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = crc_table();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG stores its numbers: 720 becomes 00 00 02 D0.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the CRC below also covers the type.
    put32(out, static_cast<uint32_t>(data.size()));
    // Kept as an offset, not a pointer, because the inserts may move the buffer.
    const size_t type_at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32_of(out.data() + type_at, out.size() - type_at));
}

// Each row behind its filter byte 0 (none), as the image data holds them before compression.
std::vector<uint8_t> filtered_rows(const PngRows& rows) {
    std::vector<uint8_t> raw;
    raw.reserve((rows.row_bytes + 1) * static_cast<size_t>(rows.height));
    for (int y = 0; y < rows.height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rows.data + static_cast<size_t>(y) * rows.row_bytes;
        raw.insert(raw.end(), row, row + rows.row_bytes);
    }
    return raw;
}

// A zlib stream of stored blocks: at most 65535 bytes a block, the last one marked final.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    constexpr size_t block_limit = 65535;
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    // Runs at least once, so that even empty input yields a final block. 70000 bytes make two
    // blocks, 65535 and then 4465.
    do {
        const size_t length = std::min(block_limit, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        const auto len16 = static_cast<uint16_t>(length);
        // The length and its complement, low byte first, unlike PNG's own numbers: 4465 is 0x1171,
        // written 71 11 8E EE.
        out.insert(out.end(), {static_cast<uint8_t>(len16), static_cast<uint8_t>(len16 >> 8),
                               static_cast<uint8_t>(~len16), static_cast<uint8_t>(~len16 >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The Adler checksum covers the raw bytes, not the block headers. Reducing at each step keeps
    // both sums below 65521, so b fits the upper 16 bits.
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<uint8_t> png_stored_file(const PngRows& rows) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(rows.width));
    put32(header, static_cast<uint32_t>(rows.height));
    // The depth and colour type, then compression, filter method and interlace, all 0.
    header.insert(header.end(),
                  {static_cast<uint8_t>(rows.bit_depth), static_cast<uint8_t>(rows.color_type), 0, 0, 0});
    put_chunk(out, "IHDR", header);
    if (rows.dots_per_inch > 0) {
        constexpr double metres_per_inch = 0.0254;
        // Rounds to the nearest whole number: 300 dots per inch become 11811 per metre.
        const auto per_metre = static_cast<uint32_t>(rows.dots_per_inch / metres_per_inch + 0.5);
        std::vector<uint8_t> physical;
        put32(physical, per_metre);
        put32(physical, per_metre);
        physical.push_back(1);  // the unit is the metre
        put_chunk(out, "pHYs", physical);
    }
    // PNG wants the colour space ahead of the palette, and both ahead of the image data.
    if (rows.palette != nullptr) {
        // The palette holds the screen's colours as the monitor shows them: sRGB, perceptual.
        put_chunk(out, "sRGB", {0});
        put_chunk(out, "PLTE", *rows.palette);
    }
    put_chunk(out, "IDAT", zlib_stored(filtered_rows(rows)));
    put_chunk(out, "IEND", {});
    return out;
}
