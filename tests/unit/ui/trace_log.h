// Reads back the trace the game wrote during a test: one flat JSON object a line.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

struct TraceRecord {
    std::map<std::string, std::string> text;                // string and number fields as text
    std::map<std::string, std::vector<std::string>> lists;  // array fields, elements as text
    const std::string& ev() const { return text.at("ev"); }
    int number(const std::string& key) const { return std::stoi(text.at(key)); }
};

class TraceLog {
  public:
    explicit TraceLog(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    std::vector<TraceRecord> records() const;
    std::vector<TraceRecord> of(const std::string& ev) const;
    // Status-line texts in the order shown.
    std::vector<std::string> statuses() const;

  private:
    std::string path_;
};

TraceRecord parse_trace_line(const std::string& line);
