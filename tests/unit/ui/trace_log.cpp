/*
 * Turns a trace file into records and filters them. TraceLog::records opens the file anew on each
 * call and gives every non-empty line to parse_trace_line, whose parser walks the text once with a
 * single cursor. The methods of and statuses build on records, so they see whatever has been
 * written by then. A malformed line throws; a file that can't be opened gives no records.
 */
#include "trace_log.h"

#include <stdexcept>

namespace {
class LineParser {
  public:
    explicit LineParser(const std::string& line) : s_(line) {}

    TraceRecord object() {
        TraceRecord record;
        expect('{');
        while (peek() != '}') {
            const std::string key = string();
            expect(':');
            if (peek() == '[') {
                record.lists[key] = list();
            } else {
                record.text[key] = scalar();
            }
            // The comma is stepped over when present but not demanded.
            if (peek() == ',') ++i_;
        }
        return record;
    }

  private:
    char peek() {
        while (i_ < s_.size() && s_[i_] == ' ')
            ++i_;
        if (i_ >= s_.size()) throw std::runtime_error("trace line ends early: " + s_);
        return s_[i_];
    }
    void expect(char c) {
        if (peek() != c) throw std::runtime_error("unexpected character in trace line: " + s_);
        ++i_;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            // A backslash is dropped and the next character kept literally, so \" yields a quote
            // without ending the string.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
            out += s_[i_++];
        }
        expect('"');
        return out;
    }
    std::string scalar() {
        if (peek() == '"') return string();
        std::string out;
        // Numbers and bare words run up to the delimiter, which stays unread for the caller.
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']')
            out += s_[i_++];
        return out;
    }
    std::vector<std::string> list() {
        std::vector<std::string> out;
        expect('[');
        while (peek() != ']') {
            out.push_back(scalar());
            if (peek() == ',') ++i_;
        }
        ++i_;
        return out;
    }

    // Only a reference, so the line must outlive the parser.
    const std::string& s_;
    size_t i_ = 0;
};
}  // namespace

TraceRecord parse_trace_line(const std::string& line) {
    return LineParser(line).object();
}

std::vector<TraceRecord> TraceLog::records() const {
    std::vector<TraceRecord> out;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) out.push_back(parse_trace_line(line));
    }
    return out;
}

std::vector<TraceRecord> TraceLog::of(const std::string& ev) const {
    std::vector<TraceRecord> out;
    for (TraceRecord& record : records()) {
        if (record.ev() == ev) out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::string> TraceLog::statuses() const {
    std::vector<std::string> out;
    for (const TraceRecord& record : of("status"))
        out.push_back(record.text.at("text"));
    return out;
}
