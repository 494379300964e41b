// Printed pages as numbered PNG files: tessaro-page-001.png, -002, ... in one directory.
#pragma once

#include <string>

#include "platform/devices/printer_failure.h"
#include "platform/devices/printer_page.h"

class PageFiles {
  public:
    // "" for the current directory.
    explicit PageFiles(std::string directory) : directory_(std::move(directory)) {}

    // Writes `page` under the first number whose file does not exist yet, so that no earlier page is
    // ever replaced; its path in *path. A page that cannot be written leaves no file.
    PrinterFailure save(const PrinterPage& page, std::string* path);

  private:
    std::string directory_;
    int next_number_ = 1;
};
