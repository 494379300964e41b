/*
 * Turns pictures in memory into PNG files and back through libpng. The writers for RGB and indexed
 * pictures check their input, describe it as a Rows and share write_file and encode; the bilevel
 * writer packs its rows one at a time into a stream its caller owns. The readers open the file,
 * pass start_reading and header_fits, and then either take the picture whole or sum it into blocks
 * as the rows come. A libpng error jumps back to the setjmp of the function at work, so whatever
 * has a destructor is created before that point.
 */
#include "platform/formats/png_file.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/services/plain_file.h"

namespace {

// Larger pictures than any screen or printed page; the bound keeps a hostile header from asking
// for gigabytes.
constexpr png_uint_32 max_side = 16384;
constexpr double metres_per_inch = 0.0254;

// Lets File close its stream on every early return, a return after libpng's error jump included.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng would print its own messages on standard error; a failure comes back as false with our
// message instead, and warnings about files that still read are nobody's business.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) {
    // libpng requires that an error handler does not return; the jump makes the matching setjmp
    // yield 1, and that function then returns false.
    png_longjmp(png, 1);
}
void quiet_warning(png_structp, png_const_charp) {}

// Returns false in every case so that callers can write `return fail(...)`; a null `error` means
// the caller wants no reason.
bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// Callers test this before they multiply the sides: at 16384 x 16384 an RGB picture has 805306368
// bytes, which still fits a 32-bit size_t.
bool size_fits(int width, int height) {
    return width > 0 && height > 0 && static_cast<png_uint_32>(width) <= max_side &&
           static_cast<png_uint_32>(height) <= max_side;
}

size_t pixel_count(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// The fewest bits a pixel that hold every index of a palette of `entries` colours.
int palette_depth(size_t entries) {
    // Doubling visits 1, 2, 4 and 8, the depths PNG allows for a palette: 16 entries give 4 bits,
    // 17 give 8.
    int depth = 1;
    while (depth < 8 && entries > (size_t{1} << depth))
        depth *= 2;
    return depth;
}

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // The info struct is created second and may still be null when its creation failed, hence the
    // test.
    ~Writer() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// The counterpart of Writer for reading; the last argument is for a second info struct after the
// pixels, which is not used here.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What a write needs besides the file: the header and the rows, each `row_bytes` long.
struct Rows {
    int width;
    int height;
    int color_type;
    int bit_depth;  // below 8 only for palettes: the rows hold one index a byte and are packed here
    const uint8_t* data;
    size_t row_bytes;
    const std::vector<uint8_t>* palette;  // PNG_COLOR_TYPE_PALETTE only
};

// True means only that libpng accepted everything. Bytes may still sit in the stream's buffer, so
// the caller has to check the close as well.
bool encode(std::FILE* file, const Rows& rows) {
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (w.png == nullptr) return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return false;
    // A palette on the heap, so that what libpng's error jump leaves behind is in memory.
    const auto colors = std::make_unique<std::vector<png_color>>();
    if (rows.palette != nullptr) {
        // Takes whole triples only; `i + 2` keeps the last access inside the palette.
        for (size_t i = 0; i + 2 < rows.palette->size(); i += 3)
            colors->push_back(png_color{(*rows.palette)[i], (*rows.palette)[i + 1], (*rows.palette)[i + 2]});
    }
    // Returns 0 now and nonzero when quiet_error jumps here. `w` and `colors` already exist and
    // are not reassigned afterwards, so the return destroys them properly.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height),
                 rows.bit_depth, rows.color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Empty for RGB pictures, which get neither a palette nor the sRGB mark.
    if (!colors->empty()) {
        png_set_PLTE(w.png, w.info, colors->data(), static_cast<int>(colors->size()));
        // The palette holds the screen's colours as the monitor shows them.
        png_set_sRGB(w.png, w.info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    png_write_info(w.png, w.info);
    // Has to follow png_write_info, which sets the row format from the header's depth. From here
    // on libpng takes one index a byte and packs them itself; without this it would read the rows
    // as already packed.
    if (rows.bit_depth < 8) png_set_packing(w.png);
    for (int y = 0; y < rows.height; ++y)
        png_write_row(w.png, rows.data + static_cast<size_t>(y) * rows.row_bytes);
    png_write_end(w.png, nullptr);
    return true;
}

// A new file is made exclusively, so it is never a pipe; one that may be replaced opens without
// waiting for the reader of a pipe.
std::FILE* open_for_writing(const std::string& path, PngWrite how) {
    if (how == PngWrite::new_file) return std::fopen(path.c_str(), "wbx");
    const int fd = open_output_file(path, OutputOpen::truncate);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    // A failed fdopen leaves the descriptor with us; after a successful one, closing the stream
    // closes it too.
    if (file == nullptr) ::close(fd);
    return file;
}

// A plain file, opened without waiting for the writer of a pipe put in its place.
std::FILE* open_for_reading(const std::string& path) {
    const int fd = open_plain_file(path);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
}

bool write_file(const std::string& path, const Rows& rows, PngWrite how, std::string* error) {
    File file(open_for_writing(path, how));
    if (!file) return fail(error, "cannot write \"" + path + "\": " + std::strerror(errno));
    const bool encoded = encode(file.get(), rows);
    // release() gives up ownership so that FileCloser does not close the stream a second time. The
    // result matters because the last buffered bytes are written here, and a full disk may show
    // only now. The close stands apart from the test below so that it also happens after a failed
    // encode.
    const bool closed = std::fclose(file.release()) == 0;
    if (encoded && closed) return true;
    // Reached only once the file was opened, so a new_file write that found an existing file never
    // removes it.
    std::remove(path.c_str());
    return fail(error, "cannot write \"" + path + "\" completely");
}

// One bit a pixel, leftmost in the high bit: 1 for white, 0 for black, as a grey PNG of depth 1 has it.
void pack_bilevel_row(const PngBilevel& picture, int y, std::vector<png_byte>* packed) {
    // The buffer is reused, so the previous row's black has to be wiped. Starting from white also
    // makes an empty row come out as bare paper and leaves the spare bits at the end of a row at
    // 1.
    std::fill(packed->begin(), packed->end(), png_byte{0xFF});
    const std::vector<uint8_t>& row = picture.rows[static_cast<size_t>(y)];
    for (size_t x = 0; x < row.size(); ++x) {
        // Clears the pixel's bit: x = 10 falls in byte 1 under mask 0x20, so a white 0xFF becomes
        // 0xDF.
        if (row[x] != 0) (*packed)[x / 8] = static_cast<png_byte>((*packed)[x / 8] & ~(0x80u >> (x % 8)));
    }
}

// libpng reports errors by a long jump back here; nothing with a destructor is made in this frame.
bool encode_bilevel(png_structp png, png_infop info, std::FILE* file, const PngBilevel& picture,
                    std::vector<png_byte>& packed) {
    // The vector `packed` is made by the caller so that the jump to this point skips no
    // destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A resolution of 0 means unknown, and the file then carries none.
    if (picture.dots_per_inch > 0) {
        // PNG stores pixels per metre as a whole number, so the value is rounded: 360 an inch is
        // 14173.2 a metre, stored as 14173.
        const auto per_metre = static_cast<png_uint_32>(picture.dots_per_inch / metres_per_inch + 0.5);
        png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        pack_bilevel_row(picture, y, &packed);
        // libpng is done with the row when this returns, so the same buffer can take the next one.
        png_write_row(png, packed.data());
    }
    png_write_end(png, nullptr);
    return true;
}

// The user limits bound the size before any pixel memory is taken.
bool start_reading(const std::string& path, Reader& r, std::string* error) {
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (r.png != nullptr) r.info = png_create_info_struct(r.png);
    // One test covers both allocations, since `info` stays null when `png` could not be made.
    // Whatever was made is freed by the caller's Reader.
    if (r.png == nullptr || r.info == nullptr) return fail(error, "out of memory reading \"" + path + "\"");
    // Our own bound, checked after the header, says what is wrong; libpng's would say "not readable".
    png_set_user_limits(r.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    return true;
}

// False with the reason when the header claims more than any picture can be.
bool header_fits(const std::string& path, png_structp png, png_infop info, std::string* error) {
    // Valid only after png_read_info, and called before any buffer is sized from the header. A
    // side of exactly 16384 still passes.
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width <= max_side && height <= max_side) return true;
    return fail(error, "\"" + path + "\" is too large (" + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels; at most " + std::to_string(max_side) +
                           " a side)");
}

// The most pixels a reduced picture keeps: its sums take 12 bytes each while it is read.
constexpr size_t most_reduced_pixels = 2 * 1024 * 1024;

// The side of the squares of pixels averaged into one: the largest that leaves at least
// `width` x `height` where the picture has that many, within most_reduced_pixels.
png_uint_32 reduction(png_uint_32 picture_w, png_uint_32 picture_h, int width, int height) {
    // The tighter direction decides: 4000 x 3000 for a wanted 800 x 500 allows 5 across and 6
    // down, so k is 5 and the result 800 x 600. The inner max avoids a division by zero, the outer
    // one keeps k at 1 when the picture is smaller than what is wanted.
    png_uint_32 k =
        std::max<png_uint_32>(1, std::min(picture_w / static_cast<png_uint_32>(std::max(width, 1)),
                                          picture_h / static_cast<png_uint_32>(std::max(height, 1))));
    const auto reduced = [&](png_uint_32 side) {
        // Rounds up, because a partial block at the right or bottom edge still becomes a pixel.
        return static_cast<size_t>((picture_w + side - 1) / side) * ((picture_h + side - 1) / side);
    };
    // The memory bound wins over the wanted size: a 16384 x 16384 picture wanted at full size
    // starts at k = 1 and ends at 12, which gives 1366 x 1366. The loop ends because a large
    // enough k leaves a single pixel.
    while (reduced(k) > most_reduced_pixels)
        ++k;
    return k;
}

}  // namespace

bool png_write_rgb(const std::string& path, const PngRgb& picture, PngWrite how, std::string* error) {
    // The size test comes first, so pixel_count only sees positive, bounded sides.
    if (!size_fits(picture.width, picture.height) ||
        picture.rgb.size() != pixel_count(picture.width, picture.height) * 3) {
        return fail(error, "no picture to write to \"" + path + "\": its size does not match its pixels");
    }
    // Rows only points into the picture, so the picture must stay unchanged until write_file
    // returns.
    const Rows rows{picture.width,
                    picture.height,
                    PNG_COLOR_TYPE_RGB,
                    8,
                    picture.rgb.data(),
                    static_cast<size_t>(picture.width) * 3,
                    nullptr};
    return write_file(path, rows, how, error);
}

bool png_write_indexed(const std::string& path, const PngIndexed& picture, PngWrite how, std::string* error) {
    if (!size_fits(picture.width, picture.height) ||
        picture.indices.size() != pixel_count(picture.width, picture.height)) {
        return fail(error, "no picture to write to \"" + path + "\": its size does not match its pixels");
    }
    // The division drops a remainder, so the test below also asks for whole triples before
    // `entries` is relied on.
    const size_t entries = picture.palette.size() / 3;
    if (picture.palette.size() % 3 != 0 || entries < 1 || entries > 256)
        return fail(error, "the palette for \"" + path + "\" is not 1 to 256 colours");
    // Checked before the file is opened, so a bad index leaves an existing file as it was.
    for (uint8_t index : picture.indices) {
        if (index >= entries)
            return fail(error, "a colour index for \"" + path + "\" is outside its palette");
    }
    // Four colours are written at 2 bits a pixel, yet row_bytes stays at the width because the
    // indices in memory remain one a byte.
    const Rows rows{picture.width,          picture.height,         PNG_COLOR_TYPE_PALETTE,
                    palette_depth(entries), picture.indices.data(), static_cast<size_t>(picture.width),
                    &picture.palette};
    return write_file(path, rows, how, error);
}

bool png_write_bilevel(std::FILE* file, const PngBilevel& picture) {
    if (!size_fits(picture.width, picture.height) ||
        picture.rows.size() != static_cast<size_t>(picture.height))
        return false;
    // pack_bilevel_row walks a row by its own length, so a longer row would write past the packed
    // buffer.
    for (const std::vector<uint8_t>& row : picture.rows) {
        if (!row.empty() && row.size() != static_cast<size_t>(picture.width)) return false;
    }
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (w.png == nullptr) return false;
    w.info = png_create_info_struct(w.png);
    if (w.info == nullptr) return false;
    // Rounds up to whole bytes: 3060 pixels need 383.
    std::vector<png_byte> packed(static_cast<size_t>(picture.width + 7) / 8);
    if (!encode_bilevel(w.png, w.info, file, picture, packed)) return false;
    // The caller closes the stream, so it is flushed here to bring a write failure out while it
    // can still be reported; ferror also catches one from an earlier write.
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

bool png_read_rgb(const std::string& path, PngRgb* out, std::string* error) {
    File file(open_for_reading(path));
    if (!file) return fail(error, "cannot open \"" + path + "\" as a plain file");
    Reader r;
    if (!start_reading(path, r, error)) return false;
    // The buffers are filled after setjmp, where a changed local variable would be indeterminate
    // after the jump. Kept on the heap, only their contents change and the pointers stay valid for
    // cleanup.
    const auto pixels = std::make_unique<std::vector<uint8_t>>();
    const auto rows = std::make_unique<std::vector<png_bytep>>();
    if (setjmp(png_jmpbuf(r.png))) return fail(error, "\"" + path + "\" is not a readable PNG");
    png_init_io(r.png, file.get());
    png_read_info(r.png, r.info);
    if (!header_fits(path, r.png, r.info, error)) return false;
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    // These steps bring any colour type to three bytes a pixel: expand turns palettes into RGB,
    // small greys into 8 bits and transparency into an alpha channel, which strip_alpha then
    // drops.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_strip_alpha(r.png);
    png_set_gray_to_rgb(r.png);
    // Lets png_read_image run the passes of an interlaced file by itself.
    png_set_interlace_handling(r.png);
    // Must come after the transformations, so that the row size asked for next is that of the
    // converted rows.
    png_read_update_info(r.png, r.info);
    // The row pointers below are spaced at width * 3; a longer row would run into the next one
    // and, at the end, past the buffer.
    if (png_get_rowbytes(r.png, r.info) != static_cast<size_t>(width) * 3)
        return fail(error, "\"" + path + "\" has an unexpected pixel layout");
    pixels->resize(static_cast<size_t>(width) * height * 3);
    rows->resize(height);
    // The pointers are taken after the resize, and `pixels` must not grow again while libpng uses
    // them.
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = pixels->data() + static_cast<size_t>(y) * width * 3;
    png_read_image(r.png, rows->data());
    png_read_end(r.png, nullptr);
    // The result is filled in only after the file has been read to its end, so a damaged file
    // leaves *out untouched.
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rgb = std::move(*pixels);
    return true;
}

bool png_read_indexed(const std::string& path, PngIndexed* out, std::string* error) {
    File file(open_for_reading(path));
    if (!file) return fail(error, "cannot open \"" + path + "\" as a plain file");
    Reader r;
    if (!start_reading(path, r, error)) return false;
    const auto pixels = std::make_unique<std::vector<uint8_t>>();
    const auto rows = std::make_unique<std::vector<png_bytep>>();
    const auto palette = std::make_unique<std::vector<uint8_t>>();
    if (setjmp(png_jmpbuf(r.png))) return fail(error, "\"" + path + "\" is not a readable PNG");
    png_init_io(r.png, file.get());
    png_read_info(r.png, r.info);
    if (!header_fits(path, r.png, r.info, error)) return false;
    // Asked before any transformation is set, so it is the type stored in the file.
    if (png_get_color_type(r.png, r.info) != PNG_COLOR_TYPE_PALETTE)
        return fail(error, "\"" + path + "\" is not a picture of colour indices");
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    png_colorp colors = nullptr;
    int entries = 0;
    // `colors` points into memory libpng owns, which goes away with the Reader, so the entries are
    // copied.
    png_get_PLTE(r.png, r.info, &colors, &entries);
    for (int i = 0; i < entries; ++i)
        palette->insert(palette->end(), {colors[i].red, colors[i].green, colors[i].blue});
    // Spreads indices of 1, 2 or 4 bits to one a byte without scaling them: index 3 stays 3.
    png_set_packing(r.png);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    pixels->resize(static_cast<size_t>(width) * height);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = pixels->data() + static_cast<size_t>(y) * width;
    png_read_image(r.png, rows->data());
    png_read_end(r.png, nullptr);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->indices = std::move(*pixels);
    out->palette = std::move(*palette);
    return true;
}

bool png_read_rgb_reduced(const std::string& path, int width, int height, PngRgb* out, std::string* error) {
    File file(open_for_reading(path));
    if (!file) return fail(error, "cannot open \"" + path + "\" as a plain file");
    Reader r;
    if (!start_reading(path, r, error)) return false;
    const auto row = std::make_unique<std::vector<uint8_t>>();
    // The offset in a row of sums for each column, worked out once rather than divided for each
    // pixel.
    const auto block_of_x = std::make_unique<std::vector<size_t>>();
    const auto sums = std::make_unique<std::vector<uint32_t>>();
    if (setjmp(png_jmpbuf(r.png))) return fail(error, "\"" + path + "\" is not a readable PNG");
    png_init_io(r.png, file.get());
    png_read_info(r.png, r.info);
    if (!header_fits(path, r.png, r.info, error)) return false;
    const png_uint_32 picture_w = png_get_image_width(r.png, r.info);
    const png_uint_32 picture_h = png_get_image_height(r.png, r.info);
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_strip_alpha(r.png);
    png_set_gray_to_rgb(r.png);
    // 1 for a plain file, 7 for an interlaced one. Since rows are read singly here, the passes
    // have to be run by the loop below.
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<size_t>(picture_w) * 3)
        return fail(error, "\"" + path + "\" has an unexpected pixel layout");
    const png_uint_32 k = reduction(picture_w, picture_h, width, height);
    const png_uint_32 reduced_w = (picture_w + k - 1) / k, reduced_h = (picture_h + k - 1) / k;
    row->resize(static_cast<size_t>(picture_w) * 3);
    block_of_x->resize(picture_w);
    // With k = 3, column 7 belongs to block 2, whose sums start at offset 6.
    for (png_uint_32 x = 0; x < picture_w; ++x)
        (*block_of_x)[x] = static_cast<size_t>(x / k) * 3;
    sums->assign(static_cast<size_t>(reduced_w) * reduced_h * 3, 0);
    // Row by row, each pass of an interlaced file bringing its own pixels of the row.
    for (int pass = 0; pass < passes; ++pass) {
        // The columns this pass brings: pass 1, for example, starts at column 4 and steps by 8.
        // Taking only these adds each pixel to its sum once over the passes.
        const png_uint_32 first_x = passes > 1 ? PNG_PASS_START_COL(pass) : 0;
        const png_uint_32 step_x = passes > 1 ? png_uint_32{1} << PNG_PASS_COL_SHIFT(pass) : 1;
        for (png_uint_32 y = 0; y < picture_h; ++y) {
            // libpng expects a call for every row in every pass, so rows the pass does not touch
            // are read too and skipped only afterwards.
            png_read_row(r.png, row->data(), nullptr);
            if (passes > 1 && !PNG_ROW_IN_INTERLACE_PASS(y, pass)) continue;
            uint32_t* sum_row = sums->data() + static_cast<size_t>(y / k) * reduced_w * 3;
            for (png_uint_32 x = first_x; x < picture_w; x += step_x) {
                const uint8_t* p = row->data() + static_cast<size_t>(x) * 3;
                uint32_t* sum = sum_row + (*block_of_x)[x];
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            }
        }
    }
    png_read_end(r.png, nullptr);
    out->width = static_cast<int>(reduced_w);
    out->height = static_cast<int>(reduced_h);
    out->rgb.resize(sums->size());
    for (png_uint_32 by = 0; by < reduced_h; ++by) {
        for (png_uint_32 bx = 0; bx < reduced_w; ++bx) {
            // Blocks at the right and bottom edges may be smaller: 10 pixels across at k = 4 make
            // blocks of 4, 4 and 2. Dividing by k * k there would darken the edge.
            const uint32_t count = std::min(k, picture_w - bx * k) * std::min(k, picture_h - by * k);
            const size_t at = (static_cast<size_t>(by) * reduced_w + bx) * 3;
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (size_t ch = 0; ch < 3; ++ch)
                out->rgb[at + ch] = static_cast<uint8_t>(((*sums)[at + ch] + count / 2) / count);
        }
    }
    return true;
}
