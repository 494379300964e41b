/*
 * Turns trace text into records: the text is split into lines, each line that starts with a brace
 * goes through a small hand-written reader of one flat object, and the records are then filtered
 * by event name or asked for a field by key. The reader keeps a position that moves only forward,
 * and its steps return false on a mismatch; the reason is worded at the level of the object.
 * Asking for a missing or mismatched field records a test failure and returns a default, so the
 * test can go on.
 */
#include "support/trace_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Keeps a reference to the text, which must outlive the reader. The position is never reset, so
// one reader serves for one object.
class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // Strict about the shape: an empty object, a comma before the closing brace and text after it
    // are all refused. On failure *out may already hold the fields read up to that point.
    bool object(TraceRecord* out, std::string* error) {
        bool have_ev = false;
        bool have_t = false;
        skip_space();
        if (!take('{')) return fail(error, "expected {");
        skip_space();
        if (take('}')) return fail(error, "empty object");
        for (;;) {
            std::string key;
            skip_space();
            if (!string(&key)) return fail(error, "expected a key");
            skip_space();
            if (!take(':')) return fail(error, "expected :");
            skip_space();
            TraceValue value;
            if (!this->value(&value)) return fail(error, "bad value of " + key);
            // An "ev" that is not a text, or a "t" that is not a number, goes among the ordinary
            // fields and does not count as present. An ordinary key that comes twice keeps its
            // last value.
            if (key == "ev" && value.kind == TraceValue::Kind::text) {
                out->ev = value.text;
                have_ev = true;
            } else if (key == "t" && value.kind == TraceValue::Kind::number) {
                out->t = value.number;
                have_t = true;
            } else {
                out->fields[key] = value;
            }
            skip_space();
            if (take('}')) break;
            if (!take(',')) return fail(error, "expected , or }");
        }
        skip_space();
        if (pos_ != text_.size()) return fail(error, "text after the object");
        if (!have_ev || !have_t) return fail(error, "no \"ev\" or \"t\"");
        return true;
    }

  private:
    static bool fail(std::string* error, const std::string& why) {
        *error = why;
        return false;
    }
    void skip_space() {
        // The carriage return counts as space so that lines ending in CR LF parse; a line feed
        // cannot occur here when the text was split into lines.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Reads whole numbers only. For 12.5 it stops at the point with 12, and the caller then fails
    // because neither a comma nor a closing mark follows.
    bool number(long long* out) {
        const size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        if (pos_ == start || (pos_ == start + 1 && text_[start] == '-')) return false;
        // stoll throws when the digits do not fit a long long; that becomes an ordinary parse
        // failure.
        try {
            *out = std::stoll(text_.substr(start, pos_ - start));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // \u00XX escapes stand for the byte XX, as the trace writes the PC's characters.
    bool string(std::string* out) {
        if (!take('"')) return false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'u': {
                    // All four digits must be there before any is read, which keeps the loop below
                    // inside the text.
                    if (pos_ + 4 > text_.size()) return false;
                    int code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int d = hex_digit(text_[pos_++]);
                        if (d < 0) return false;
                        code = code * 16 + d;
                    }
                    if (code > 0xFF) return false;
                    *out += static_cast<char>(code);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    bool array(TraceValue* out) {
        skip_space();
        if (take(']')) {
            out->kind = TraceValue::Kind::numbers;
            return true;
        }
        // The first element settles the kind for the whole array, so a mixed one such as [1,"a"]
        // fails at its second element.
        const bool texts = pos_ < text_.size() && text_[pos_] == '"';
        out->kind = texts ? TraceValue::Kind::texts : TraceValue::Kind::numbers;
        for (;;) {
            skip_space();
            if (texts) {
                std::string s;
                if (!string(&s)) return false;
                out->texts.push_back(s);
            } else {
                long long n = 0;
                if (!number(&n)) return false;
                out->numbers.push_back(n);
            }
            skip_space();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }
    // The first character picks the kind. Whatever is neither a quote nor an opening bracket is
    // tried as a number, so true, null and nested objects fail there.
    bool value(TraceValue* out) {
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '"') {
            out->kind = TraceValue::Kind::text;
            return string(&out->text);
        }
        if (take('[')) return array(out);
        out->kind = TraceValue::Kind::number;
        return number(&out->number);
    }

    const std::string& text_;
    size_t pos_ = 0;
};

// The pointer, and the references that str, nums and strs pass on from it, lead into the record's
// own map and last no longer than the record.
const TraceValue* field_of(const TraceRecord& record, const std::string& key, TraceValue::Kind kind) {
    const auto it = record.fields.find(key);
    if (it == record.fields.end()) {
        ADD_FAILURE() << "trace event \"" << record.ev << "\" has no field \"" << key << "\"";
        return nullptr;
    }
    // An empty array reads as numbers; it serves as an empty list of texts as well.
    const bool empty_list = kind == TraceValue::Kind::texts && it->second.kind == TraceValue::Kind::numbers &&
                            it->second.numbers.empty();
    if (it->second.kind != kind && !empty_list) {
        ADD_FAILURE() << "trace field \"" << key << "\" of \"" << record.ev << "\" is of another kind";
        return nullptr;
    }
    return &it->second;
}

}  // namespace

// A 0 can be a real value or stand for a missing field; the test failure recorded by field_of is
// what tells them apart.
long long TraceRecord::num(const std::string& key) const {
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::number);
    return v ? v->number : 0;
}

const std::string& TraceRecord::str(const std::string& key) const {
    // Static because a reference is returned: the default has to outlive the call.
    static const std::string none;
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::text);
    return v ? v->text : none;
}

const std::vector<long long>& TraceRecord::nums(const std::string& key) const {
    static const std::vector<long long> none;
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::numbers);
    return v ? v->numbers : none;
}

const std::vector<std::string>& TraceRecord::strs(const std::string& key) const {
    static const std::vector<std::string> none;
    const TraceValue* v = field_of(*this, key, TraceValue::Kind::texts);
    return v ? v->texts : none;
}

// The record is reset first, so a reused one keeps no fields of an earlier line.
bool parse_trace_line(const std::string& line, TraceRecord* out, std::string* error) {
    *out = TraceRecord{};
    return JsonReader(line).object(out, error);
}

std::vector<TraceRecord> parse_trace_text(const std::string& text, std::vector<std::string>* errors) {
    std::vector<TraceRecord> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Only the very first character is looked at, so an object with spaces before its brace is
        // skipped as other output, not reported as an error.
        if (line.empty() || line.front() != '{') continue;
        TraceRecord record;
        std::string error;
        if (parse_trace_line(line, &record, &error)) {
            records.push_back(std::move(record));
        } else if (errors != nullptr) {
            errors->push_back(line + " (" + error + ")");
        }
    }
    return records;
}

// The pointers lead into `records`, which must outlive them and must not grow or shrink while they
// are in use.
std::vector<const TraceRecord*> events_of(const std::vector<TraceRecord>& records, const std::string& ev) {
    std::vector<const TraceRecord*> found;
    for (const TraceRecord& record : records) {
        if (record.ev == ev) found.push_back(&record);
    }
    return found;
}

// A file that cannot be opened yields no text and so an empty list, without a failure of its own.
std::vector<TraceRecord> TraceLog::records() const {
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    std::vector<TraceRecord> records = parse_trace_text(text.str(), &errors);
    for (const std::string& error : errors)
        ADD_FAILURE() << "trace line does not parse: " << error;
    return records;
}

std::vector<TraceRecord> TraceLog::of(const std::string& ev) const {
    std::vector<TraceRecord> out;
    // records() returns a fresh vector that lives until the loop ends, so its elements can be
    // moved out instead of copied.
    for (TraceRecord& record : records()) {
        if (record.ev == ev) out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::string> TraceLog::statuses() const {
    std::vector<std::string> out;
    // A status record without "text" fails the test and still adds an empty string, which keeps
    // the positions in line.
    for (const TraceRecord& record : of("status"))
        out.push_back(record.str("text"));
    return out;
}
