// PCX files to pixels: the header, the run-length stream of plane lines and the palettes. Pure: the
// bytes come from a source, and the pixels kept are those within a limit the caller sets (the
// screen), so no header can make it take more memory than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/video.h"

constexpr uint8_t pcx_manufacturer = 10;
constexpr size_t pcx_header_size = 128;
constexpr uint8_t pcx_palette_marker = 12;  // stands before the 256-colour palette at the file's end

// Where the decoder reads: up to `count` bytes into `out`, returning how many (0 at the end).
class PcxSource {
  public:
    virtual ~PcxSource() = default;
    virtual size_t read(uint8_t* out, size_t count) = 0;
};

class PcxMemorySource : public PcxSource {
  public:
    PcxMemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t read(uint8_t* out, size_t count) override;

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct PcxHeader {
    uint8_t manufacturer = 0;
    uint8_t version = 0;
    uint8_t encoding = 0;  // 1 run-length, 0 plain bytes
    uint8_t bits_per_pixel = 0;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    uint8_t palette[48] = {};
    uint8_t planes = 0;
    int bytes_per_line = 0;  // per plane

    int width() const { return xmax - xmin + 1; }
    int height() const { return ymax - ymin + 1; }
};

// How the pixels name their colours.
enum class PcxColors {
    cga,       // 2 bits, 1 plane: background and palette of the CGA's four-colour mode
    header,    // up to 16 colours, from the header's palette
    trailing,  // 256 colours, from the palette at the end of the file
    rgb,       // 24-bit: red, green and blue planes (a fourth plane is left out)
};

enum class PcxError {
    none,
    unreadable,   // shorter than its header
    not_pcx,      // the first byte is not the manufacturer byte
    unsupported,  // encoding, depth, planes or sizes that make no picture
    truncated,    // the pixel data ends before the lines it must give
    no_palette,   // a 256-colour file without its palette
};

struct PcxPicture {
    PcxHeader header;
    PcxColors colors = PcxColors::header;
    int color_count = 0;  // 2 to 256; 0 for rgb
    Rgb palette[256] = {};
    int cga_background = 0;  // cga only: colour 0-15
    int cga_palette = 0;     // cga only: 0-3, the palette bit plus twice the intensity bit
    int width = 0;           // the part kept: the picture within the limit
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height indices, or * 3 bytes of RGB for rgb
};

// The header and the colours it names, without the pixels (the 256-colour palette is not read).
PcxError pcx_read_header(PcxSource& source, PcxPicture* picture);
// The whole file: the picture's top-left part of at most max_width x max_height pixels.
PcxError pcx_decode(PcxSource& source, int max_width, int max_height, PcxPicture* picture);

// The decoded pixels as RGB, width * height * 3 bytes.
std::vector<uint8_t> pcx_rgb(const PcxPicture& picture);
