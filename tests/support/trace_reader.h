// Reads the trace back: one JSON object a line with "ev", "t" and flat fields (numbers, strings,
// arrays of numbers or of strings), as the game writes it. The one trace reader of the tests.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TraceValue {
    enum class Kind { number, text, numbers, texts };
    Kind kind = Kind::number;
    long long number = 0;
    std::string text;
    std::vector<long long> numbers;
    std::vector<std::string> texts;
};

// One trace line. The accessors fail the current test (and give 0 or empty) when the field is
// missing or of another kind.
struct TraceRecord {
    std::string ev;
    long long t = 0;
    std::map<std::string, TraceValue> fields;  // every field but "ev" and "t"

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    long long num(const std::string& key) const;
    const std::string& str(const std::string& key) const;
    const std::vector<long long>& nums(const std::string& key) const;
    const std::vector<std::string>& strs(const std::string& key) const;
};

// False with a reason in *error when the line is not such an object.
bool parse_trace_line(const std::string& line, TraceRecord* out, std::string* error);

// The trace records of a text in order. Lines that do not start with "{" are the program's other
// output and are skipped; lines that start with it but do not parse go to *errors.
std::vector<TraceRecord> parse_trace_text(const std::string& text, std::vector<std::string>* errors);

// The records of `ev` among `records`, in order.
std::vector<const TraceRecord*> events_of(const std::vector<TraceRecord>& records, const std::string& ev);

// A trace file written during a test, read afresh on every call. A line that does not parse fails
// the test.
class TraceLog {
  public:
    TraceLog() = default;
    explicit TraceLog(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    std::vector<TraceRecord> records() const;
    std::vector<TraceRecord> of(const std::string& ev) const;
    // Status-line texts in the order shown.
    std::vector<std::string> statuses() const;

  private:
    std::string path_;
};
