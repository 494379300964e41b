// Photographs made to cost an import dear: small files that claim huge pictures or endless scans,
// written byte by byte so that no encoder's sense gets in the way.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// A grey PNG of zeros, `width` x `height`, in a few bytes for every 258 of its pixels.
std::string zero_png(int width, int height, bool interlaced);

// A grey baseline JPEG with every 8 x 8 block the same (two bits a block): a huge picture in a small
// file, every byte of it valid.
std::string blank_jpeg(int width, int height);

// A grey progressive JPEG of `scans` scans that hold nothing.
std::string empty_scans_jpeg(int width, int height, int scans);

// Bytes by which the process's resident memory at its peak during `work` exceeded what it held before.
size_t peak_memory_growth(const std::function<void()>& work);
