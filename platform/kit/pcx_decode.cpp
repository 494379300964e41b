#include "platform/kit/pcx_decode.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/graphics/gfx_palette.h"

namespace {

constexpr size_t trailing_palette_size = 1 + 256 * 3;  // the marker and 256 RGB triples
constexpr uint8_t run_flag = 0xC0;
constexpr uint8_t run_length = 0x3F;
// The standard sixteen colours, for a file whose header palette is left black.
constexpr uint8_t standard_colors[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Buffered reading that also keeps the last bytes of the file, where the 256-colour palette lies,
// so the file is read once from start to end.
class ByteStream {
  public:
    explicit ByteStream(PcxSource& source) : source_(source) {}

    // The next byte, or -1 at the end.
    int next() {
        if (pos_ == len_ && !refill()) return -1;
        return buffer_[pos_++];
    }
    void skip_to_end() {
        pos_ = len_;
        while (refill())
            pos_ = len_;
    }
    // The last bytes read from the source, at most the size of a trailing palette.
    const uint8_t* tail() const { return tail_.data() + (tail_.size() - tail_len_); }
    size_t tail_size() const { return tail_len_; }

  private:
    bool refill() {
        pos_ = 0;
        len_ = source_.read(buffer_.data(), buffer_.size());
        keep_tail(buffer_.data(), len_);
        return len_ > 0;
    }
    void keep_tail(const uint8_t* data, size_t count) {
        const size_t cap = tail_.size();
        if (count >= cap) {
            std::memcpy(tail_.data(), data + count - cap, cap);
            tail_len_ = cap;
            return;
        }
        std::memmove(tail_.data(), tail_.data() + count, cap - count);
        std::memcpy(tail_.data() + cap - count, data, count);
        tail_len_ = std::min(cap, tail_len_ + count);
    }

    PcxSource& source_;
    std::array<uint8_t, 8192> buffer_{};
    size_t pos_ = 0;
    size_t len_ = 0;
    std::array<uint8_t, trailing_palette_size> tail_{};
    size_t tail_len_ = 0;
};

int word_at(const uint8_t* bytes, size_t offset) {
    return bytes[offset] | (bytes[offset + 1] << 8);
}

PcxHeader parse_header(const uint8_t* bytes) {
    PcxHeader h;
    h.manufacturer = bytes[0];
    h.version = bytes[1];
    h.encoding = bytes[2];
    h.bits_per_pixel = bytes[3];
    h.xmin = word_at(bytes, 4);
    h.ymin = word_at(bytes, 6);
    h.xmax = word_at(bytes, 8);
    h.ymax = word_at(bytes, 10);
    std::memcpy(h.palette, bytes + 16, sizeof h.palette);
    h.planes = bytes[65];
    h.bytes_per_line = word_at(bytes, 66);
    return h;
}

bool is_rgb(const PcxHeader& h) {
    return h.bits_per_pixel == 8 && (h.planes == 3 || h.planes == 4);
}

// The layouts that make a picture: 1 bit in 1 to 4 planes, packed 2, 4 or 8 bits, 24-bit.
bool supported_layout(const PcxHeader& h) {
    if (h.encoding > 1 || h.xmax < h.xmin || h.ymax < h.ymin) return false;
    const bool layout =
        (h.bits_per_pixel == 1 && h.planes >= 1 && h.planes <= 4) ||
        (h.planes == 1 && (h.bits_per_pixel == 2 || h.bits_per_pixel == 4 || h.bits_per_pixel == 8)) ||
        is_rgb(h);
    if (!layout) return false;
    // Each plane line must hold the picture's width.
    return static_cast<long>(h.bytes_per_line) * 8 >= static_cast<long>(h.width()) * h.bits_per_pixel;
}

// A CGA file keeps only the background (the high four bits of byte 0) and the palette flags (byte 3)
// in its header palette; other writers give four RGB colours.
bool cga_form(const PcxHeader& h) {
    if (h.bits_per_pixel != 2 || h.planes != 1) return false;
    for (size_t i = 0; i < sizeof h.palette; ++i) {
        if (i != 0 && i != 3 && h.palette[i] != 0) return false;
    }
    return true;
}

void set_colors(PcxPicture* picture) {
    const PcxHeader& h = picture->header;
    if (is_rgb(h)) {
        picture->colors = PcxColors::rgb;
        picture->color_count = 0;
        return;
    }
    const int bits = h.bits_per_pixel * h.planes;
    picture->color_count = 1 << bits;
    if (bits == 8) {
        picture->colors = PcxColors::trailing;
        return;
    }
    if (cga_form(h)) {
        picture->colors = PcxColors::cga;
        picture->cga_background = h.palette[0] >> 4;
        // Byte 3: colour burst (bit 7), palette (bit 6), intensity (bit 5).
        picture->cga_palette = ((h.palette[3] >> 6) & 1) | (((h.palette[3] >> 5) & 1) << 1);
        gfx_cga4_colors(picture->cga_background, picture->cga_palette, picture->palette);
        return;
    }
    picture->colors = PcxColors::header;
    const bool black =
        std::all_of(std::begin(h.palette), std::end(h.palette), [](uint8_t b) { return b == 0; });
    for (int i = 0; i < picture->color_count; ++i) {
        const uint8_t* rgb = h.palette + 3 * i;
        picture->palette[i] = black ? gfx_ega_color(standard_colors[i]) : Rgb{rgb[0], rgb[1], rgb[2]};
    }
    // Two colours that are the same show nothing: such a file, or one without colours, means black
    // and white.
    const Rgb& a = picture->palette[0];
    const Rgb& b = picture->palette[1];
    if (bits == 1 && (black || (a.r == b.r && a.g == b.g && a.b == b.b))) {
        picture->palette[0] = Rgb{0, 0, 0};
        picture->palette[1] = Rgb{255, 255, 255};
    }
}

// Run-length decoding across the file: a run may carry over into the next plane line or line.
class RunReader {
  public:
    RunReader(ByteStream& in, bool encoded) : in_(in), encoded_(encoded) {}
    // The next decoded byte, or -1 when the data ends.
    int next() {
        while (left_ == 0) {
            const int b = in_.next();
            if (b < 0) return -1;
            if (!encoded_ || (b & run_flag) != run_flag) return b;
            const int value = in_.next();
            if (value < 0) return -1;
            left_ = b & run_length;
            value_ = static_cast<uint8_t>(value);
        }
        --left_;
        return value_;
    }

  private:
    ByteStream& in_;
    bool encoded_;
    int left_ = 0;
    uint8_t value_ = 0;
};

// One file line (every plane line in turn) into row `row` of the kept pixels.
bool decode_line(RunReader& runs, const PcxHeader& h, PcxPicture* p, uint8_t* row) {
    const int bpp = h.bits_per_pixel;
    const int per_byte = 8 / bpp;
    const int mask = (1 << bpp) - 1;
    const bool rgb = p->colors == PcxColors::rgb;
    for (int plane = 0; plane < h.planes; ++plane) {
        for (int i = 0; i < h.bytes_per_line; ++i) {
            const int b = runs.next();
            if (b < 0) return false;
            if (rgb) {
                if (plane < 3 && i < p->width) row[i * 3 + plane] = static_cast<uint8_t>(b);
                continue;
            }
            const int first = i * per_byte;
            for (int k = 0; k < per_byte && first + k < p->width; ++k) {
                const int value = (b >> (8 - bpp * (k + 1))) & mask;
                row[first + k] = static_cast<uint8_t>(row[first + k] | (value << (plane * bpp)));
            }
        }
    }
    return true;
}

bool read_trailing_palette(const ByteStream& in, PcxPicture* p) {
    if (in.tail_size() < trailing_palette_size || in.tail()[0] != pcx_palette_marker) return false;
    const uint8_t* rgb = in.tail() + 1;
    for (int i = 0; i < 256; ++i)
        p->palette[i] = Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    return true;
}

PcxError read_header(ByteStream& in, PcxPicture* picture) {
    uint8_t bytes[pcx_header_size];
    for (uint8_t& b : bytes) {
        const int c = in.next();
        if (c < 0) return PcxError::unreadable;
        b = static_cast<uint8_t>(c);
    }
    *picture = PcxPicture{};
    picture->header = parse_header(bytes);
    if (picture->header.manufacturer != pcx_manufacturer) return PcxError::not_pcx;
    if (!supported_layout(picture->header)) return PcxError::unsupported;
    set_colors(picture);
    return PcxError::none;
}

}  // namespace

size_t PcxMemorySource::read(uint8_t* out, size_t count) {
    const size_t n = std::min(count, size_ - pos_);
    if (n > 0) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return n;
}

PcxError pcx_read_header(PcxSource& source, PcxPicture* picture) {
    ByteStream in(source);
    return read_header(in, picture);
}

PcxError pcx_decode(PcxSource& source, int max_width, int max_height, PcxPicture* picture) {
    ByteStream in(source);
    const PcxError header = read_header(in, picture);
    if (header != PcxError::none) return header;
    PcxPicture& p = *picture;
    const PcxHeader& h = p.header;
    p.width = std::clamp(h.width(), 0, std::max(max_width, 0));
    p.height = std::clamp(h.height(), 0, std::max(max_height, 0));
    const size_t pixel_bytes = p.colors == PcxColors::rgb ? 3 : 1;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height * pixel_bytes, 0);
    // Lines below the limit are not needed; a row past the kept width is decoded into nothing.
    RunReader runs(in, h.encoding == 1);
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = p.pixels.data() + static_cast<size_t>(y) * p.width * pixel_bytes;
        if (!decode_line(runs, h, &p, row)) return PcxError::truncated;
    }
    if (p.colors != PcxColors::trailing) return PcxError::none;
    in.skip_to_end();
    return read_trailing_palette(in, &p) ? PcxError::none : PcxError::no_palette;
}

std::vector<uint8_t> pcx_rgb(const PcxPicture& picture) {
    if (picture.colors == PcxColors::rgb) return picture.pixels;
    std::vector<uint8_t> out(picture.pixels.size() * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const Rgb& c = picture.palette[picture.pixels[i]];
        out[i * 3] = c.r;
        out[i * 3 + 1] = c.g;
        out[i * 3 + 2] = c.b;
    }
    return out;
}
