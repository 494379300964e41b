// Writing JPEG photographs for the tests of the import: baseline or progressive, colour or grey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JpegPhoto {
    int width = 0;
    int height = 0;
    bool grey = false;            // one channel: `pixels` holds width * height bytes
    bool progressive = false;     // written in several scans
    std::vector<uint8_t> pixels;  // width * height * 3 (or * 1 when grey), row by row
};

// False when the file cannot be written.
bool write_jpeg(const std::string& path, const JpegPhoto& photo);
