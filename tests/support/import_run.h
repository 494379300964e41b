// Runs `tessaro --import` in the test's process, catching what it tells on each stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/player/picture_import.h"

struct Import {
    int status = -1;
    std::string out, err;
};

// Both streams write to memory that open_memstream allocates and the caller must free.
inline Import run_import(const std::vector<std::string>& files, const std::string& player_dir,
                         const std::string& bundled_dir) {
    char* out_text = nullptr;
    char* err_text = nullptr;
    size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    Import result;
    result.status = import_pictures(files, player_dir, bundled_dir, out, err);
    // The text pointers are up to date only after the close, so the order is close, copy, free.
    // The copies end at the first zero byte, if the output holds one.
    std::fclose(out);
    std::fclose(err);
    result.out = out_text;
    result.err = err_text;
    std::free(out_text);
    std::free(err_text);
    return result;
}
