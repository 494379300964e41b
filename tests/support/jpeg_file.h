// Writing JPEG photographs for the tests of the import: baseline or progressive, colour, grey or
// CMYK, in the usual scans or in hundreds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JpegPhoto {
    int width = 0;
    int height = 0;
    bool grey = false;            // one channel: `pixels` holds width * height bytes
    bool progressive = false;     // written in several scans
    std::vector<uint8_t> pixels;  // width * height * 3 (or * 1 when grey, * 4 when CMYK), row by row
    bool cmyk = false;            // four channels, inverted as photo editors store them (255: no ink)
    int scans = 0;                // grey only: progressive in at least this many scans, a bit each
};

// False when the file cannot be written.
bool write_jpeg(const std::string& path, const JpegPhoto& photo);
