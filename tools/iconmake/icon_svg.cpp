/*
 * Writes the shape list as SVG text, one path element per shape. List order is kept because later
 * SVG elements paint over earlier ones. Coordinates go in unscaled, since the view box spans the
 * same `icon_side` units.
 */
#include "icon_svg.h"

#include <cstdio>

#include "icon_art.h"

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out = text;
    // The text always holds a point, which stops the loop: 320.00 ends as 320, while 98.75 stays.
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

std::string colour(Rgb c) {
    // Seven characters and the closing zero fill the buffer exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string path_data(const std::vector<Path>& contours, bool closed) {
    std::string d;
    // All contours go into one path, so the even-odd rule can cut holes where they overlap. A
    // closed contour reads like "M0 0 L320 0 L320 70 Z".
    for (const Path& contour : contours) {
        for (size_t i = 0; i < contour.size(); ++i)
            d += (i == 0 ? (d.empty() ? "M" : " M") : " L") + number(contour[i].x) + " " +
                 number(contour[i].y);
        if (closed) d += " Z";
    }
    return d;
}

}  // namespace

std::string icon_svg() {
    const std::string side = std::to_string(icon_side);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (const IconShape& shape : icon_shapes()) {
        const std::string stroke =
            "stroke=\"#000000\" stroke-width=\"" + number(shape.width) + "\" stroke-linejoin=\"round\"";
        // A line must carry no fill, or SVG would fill the area between its ends.
        if (shape.filled) {
            svg += "  <path d=\"" + path_data(shape.contours, true) + "\" fill=\"" + colour(shape.colour) +
                   "\" fill-rule=\"evenodd\" " + stroke + "/>\n";
        } else {
            svg += "  <path d=\"" + path_data({shape.contours[0]}, false) + "\" fill=\"none\" " + stroke +
                   " stroke-linecap=\"round\"/>\n";
        }
    }
    return svg + "</svg>\n";
}
