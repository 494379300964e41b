#include "host/sdl/view_scaler.h"

#include <algorithm>

namespace {

// `weight` / 256 of b and the rest of a, each channel on its own: red and blue share one multiply,
// their lanes 16 bits apart so neither carries into the other.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t red_blue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return red_blue | green;
}

// A window row between two kept rows, `weight` / 256 of `bottom`: the same as mix() on each pixel,
// done byte by byte in 16-bit lanes, which the compiler does many at a time. The kept rows' top bytes
// are 0 (mix() leaves them so), so the top bytes stay 0 too.
void mix_rows(const uint32_t* __restrict top, const uint32_t* __restrict bottom, uint32_t weight,
              uint32_t* __restrict out, size_t width) {
    const auto* a = reinterpret_cast<const uint8_t*>(top);
    const auto* b = reinterpret_cast<const uint8_t*>(bottom);
    auto* to = reinterpret_cast<uint8_t*>(out);
    const auto w = static_cast<uint16_t>(weight), keep = static_cast<uint16_t>(256 - weight);
    for (size_t i = 0; i < width * 4; ++i)
        to[i] = static_cast<uint8_t>((a[i] * keep + b[i] * w) >> 8);
}

}  // namespace

Scaling scaling_for(int frame_w, int frame_h, const ViewRect& view, const DesktopOptions& options) {
    const bool whole = frame_w > 0 && frame_h > 0 && view.w % frame_w == 0 && view.h % frame_h == 0;
    return options.integer_scaling && whole ? Scaling::sharp : Scaling::smooth;
}

std::vector<ViewScaler::Tap> ViewScaler::taps(int screen_side, int view_side, Scaling scaling) {
    std::vector<Tap> out(static_cast<size_t>(std::max(view_side, 0)));
    const long n = screen_side, d = view_side;
    for (long i = 0; i < d; ++i) {
        Tap& t = out[static_cast<size_t>(i)];
        if (scaling == Scaling::sharp) {
            // The screen pixel under the middle of window pixel i.
            t.first = t.second = static_cast<int>(std::min((2 * i + 1) * n / (2 * d), n - 1));
            continue;
        }
        // The middle of window pixel i in screen pixels, less half a pixel, in units of 1 / 2d.
        const long at = (2 * i + 1) * n - d;
        if (at <= 0) continue;  // left of the first pixel's middle: the edge pixel alone
        const long whole = at / (2 * d);
        t.first = static_cast<int>(std::min(whole, n - 1));
        t.second = static_cast<int>(std::min(whole + 1, n - 1));
        t.weight = t.first == t.second ? 0 : static_cast<uint32_t>(at % (2 * d) * 256 / (2 * d));
    }
    return out;
}

void ViewScaler::set(int frame_w, int frame_h, const ViewRect& view, Scaling scaling) {
    if (matches(frame_w, frame_h, view, scaling)) return;
    frame_w_ = frame_w;
    frame_h_ = frame_h;
    view_ = view;
    scaling_ = scaling;
    columns_ = taps(frame_w, view.w, scaling);
    rows_ = taps(frame_h, view.h, scaling);
}

// The taps [*first, *last) that read any of screen pixels [from, to).
void ViewScaler::span_of(const std::vector<Tap>& taps, int from, int to, int* first, int* last) {
    const auto begin =
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < from; });
    const auto end = std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first < to; });
    *first = static_cast<int>(begin - taps.begin());
    *last = static_cast<int>(end - taps.begin());
}

ViewRect ViewScaler::window_rect_of(const ScreenRect& r) const {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    span_of(columns_, r.x, r.x + r.w, &x0, &x1);
    span_of(rows_, r.y, r.y + r.h, &y0, &y1);
    if (x0 >= x1 || y0 >= y1) return {};
    return {view_.x + x0, view_.y + y0, x1 - x0, y1 - y0};
}

void ViewScaler::draw(const uint32_t* screen, uint32_t* window, int window_w, const ViewRect& area) const {
    const int x0 = std::max(area.x - view_.x, 0), x1 = std::min(area.x + area.w - view_.x, view_.w);
    const int y0 = std::max(area.y - view_.y, 0), y1 = std::min(area.y + area.h - view_.y, view_.h);
    if (x0 >= x1 || y0 >= y1) return;
    if (scaling_ == Scaling::sharp) {
        for (int y = y0; y < y1; ++y) {
            const uint32_t* from =
                screen + static_cast<size_t>(rows_[static_cast<size_t>(y)].first) * frame_w_;
            uint32_t* out = window + static_cast<size_t>(view_.y + y) * window_w + view_.x;
            for (int x = x0; x < x1; ++x)
                out[x] = from[columns_[static_cast<size_t>(x)].first];
        }
        return;
    }
    // Each screen row is scaled across once and kept while the window rows below it read it: a
    // window row is then one mix of the two it lies between.
    const auto width = static_cast<size_t>(x1 - x0);
    for (ScaledRow& kept : kept_rows_) {
        kept.screen_row = -1;
        kept.pixels.resize(width);
    }
    // The kept row `screen_row`, scaled now unless it is kept already; a new one takes the place of
    // the one other than `spare`.
    auto across = [&](int screen_row, int spare) -> int {
        for (int slot = 0; slot < 2; ++slot) {
            if (kept_rows_[slot].screen_row == screen_row) return slot;
        }
        const int slot = spare == 0 ? 1 : 0;
        ScaledRow& kept = kept_rows_[slot];
        kept.screen_row = screen_row;
        const uint32_t* from = screen + static_cast<size_t>(screen_row) * frame_w_;
        for (int x = x0; x < x1; ++x) {
            const Tap& column = columns_[static_cast<size_t>(x)];
            kept.pixels[static_cast<size_t>(x - x0)] =
                mix(from[column.first], from[column.second], column.weight);
        }
        return slot;
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& row = rows_[static_cast<size_t>(y)];
        // Rows come in order, so the row kept for the last window row's bottom is its top, or passed.
        const int top_slot = across(row.first, kept_rows_[0].screen_row > kept_rows_[1].screen_row ? 0 : 1);
        const uint32_t* top = kept_rows_[top_slot].pixels.data();
        const uint32_t* bottom = kept_rows_[across(row.second, top_slot)].pixels.data();
        mix_rows(top, bottom, row.weight, window + static_cast<size_t>(view_.y + y) * window_w + view_.x + x0,
                 width);
    }
}

std::vector<uint32_t> scaled_window(const std::vector<uint32_t>& screen, int frame_w, int frame_h, int out_w,
                                    int out_h, const ViewRect& view, Scaling scaling) {
    std::vector<uint32_t> window(
        static_cast<size_t>(std::max(out_w, 0)) * static_cast<size_t>(std::max(out_h, 0)), 0);
    if (frame_w <= 0 || frame_h <= 0 || screen.size() != static_cast<size_t>(frame_w) * frame_h)
        return window;
    ViewScaler scaler;
    scaler.set(frame_w, frame_h, view, scaling);
    scaler.draw(screen.data(), window.data(), out_w, view);
    return window;
}
