// A temporary directory of its own for each owner, removed with it. The name holds the process id
// and a count, so two test programs, or two runs of one, never share a directory.
#pragma once

#include <filesystem>
#include <string>

class TempDir {
  public:
    // `label` says whose directory it is in the name; it is made of letters, digits and '_'.
    explicit TempDir(const std::string& label = "test");
    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  private:
    std::filesystem::path path_;
};
