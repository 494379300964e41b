/*
 * Builds each event as JSON text inside a TraceEvent and writes it when that object is destroyed.
 * The constructor starts the line with the event's name and the emulated time, the field calls
 * append to it, and the destructor closes the brace, writes and flushes. The events share one
 * global output, which trace_open sets and trace_close returns to off. A failed write is
 * remembered there and silences later events until the trace is closed or opened again.
 */
#include "platform/recording/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/devices/clock.h"
#include "platform/services/plain_file.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct TraceOutput {
    std::unique_ptr<std::FILE, FileCloser> owned;  // a trace file; empty for standard output
    // Null means tracing is off. Otherwise it is stdout or the file in `owned`; stdout is never
    // put in `owned`, so closing the trace leaves it open.
    std::FILE* out = nullptr;
    std::string name;     // as the message names it
    bool failed = false;  // a write failed: reported, and nothing more is written
};

TraceOutput trace_output;

// Once per trace: the lines after a lost one would leave a hole that no reader could see.
void write_failed(int error) {
    if (trace_output.failed) return;
    trace_output.failed = true;
    std::fprintf(stderr, "tessaro: cannot write the trace %s: %s\n", trace_output.name.c_str(),
                 std::strerror(error));
}

void append_string(std::string& line, const char* text) {
    static constexpr char hex[] = "0123456789abcdef";
    line += '"';
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += static_cast<char>(c);
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            // Bytes of the PC's character set, not UTF-8: each stands for itself.
            line += "\\u00";
            line += hex[c >> 4];
            line += hex[c & 0x0F];
        } else {
            line += static_cast<char>(c);
        }
    }
    line += '"';
}

// The leading comma is right even for the first field, as the constructor has already written "ev"
// and "t".
void append_key(std::string& line, const char* key) {
    line += ',';
    append_string(line, key);
    line += ':';
}

}  // namespace

// Whether the event is recorded is settled here: one built while tracing is off stays empty even
// if a trace opens before it is destroyed.
TraceEvent::TraceEvent(const char* ev) : on_(trace_enabled()) {
    if (!on_) return;
    line_ = "{\"ev\":";
    append_string(line_, ev);
    line_ += ",\"t\":";
    line_ += std::to_string(clock_ms());
}

TraceEvent::~TraceEvent() {
    // The output is looked at again, since the trace may have been closed after this event was
    // built.
    if (!on_ || trace_output.out == nullptr || trace_output.failed) return;
    line_ += "}\n";
    // Cleared so that a failure is not reported with the reason of some earlier call.
    errno = 0;
    if (std::fputs(line_.c_str(), trace_output.out) == EOF || std::fflush(trace_output.out) != 0) {
        write_failed(errno);
    }
}

TraceEvent& TraceEvent::field(const char* key, long value) {
    if (!on_) return *this;
    append_key(line_, key);
    line_ += std::to_string(value);
    return *this;
}

TraceEvent& TraceEvent::field(const char* key, const char* text) {
    if (!on_) return *this;
    append_key(line_, key);
    // A null text is recorded as an empty string.
    append_string(line_, text != nullptr ? text : "");
    return *this;
}

TraceEvent& TraceEvent::field(const char* key, const std::string& text) {
    // Passing a C string ends the text at its first zero byte, if it holds one.
    return field(key, text.c_str());
}

TraceEvent& TraceEvent::field(const char* key, const std::vector<int>& values) {
    if (!on_) return *this;
    append_key(line_, key);
    line_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line_ += ',';
        line_ += std::to_string(values[i]);
    }
    line_ += ']';
    return *this;
}

TraceEvent& TraceEvent::field(const char* key, const std::vector<std::string>& texts) {
    if (!on_) return *this;
    append_key(line_, key);
    line_ += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) line_ += ',';
        append_string(line_, texts[i].c_str());
    }
    line_ += ']';
    return *this;
}

bool trace_enabled() {
    return trace_output.out != nullptr;
}

bool trace_open(const std::string& destination) {
    trace_close();
    if (destination.empty()) return true;
    if (destination == "-") {
        trace_output.out = stdout;
        trace_output.name = "to standard output";
        return true;
    }
    // A pipe nobody reads is refused rather than waited on.
    const int fd = open_output_file(destination, OutputOpen::truncate);
    if (fd < 0) return false;
    trace_output.owned.reset(fdopen(fd, "w"));
    // When fdopen fails it leaves the descriptor open, and nothing else owns it. `out` then stays
    // null, so tracing is off and the call returns false.
    if (!trace_output.owned) ::close(fd);
    trace_output.out = trace_output.owned.get();
    trace_output.name = "\"" + destination + "\"";
    return trace_output.out != nullptr;
}

bool trace_write_failed() {
    return trace_output.failed;
}

bool trace_close() {
    errno = 0;
    if (trace_output.out != nullptr && !trace_output.failed && std::fflush(trace_output.out) != 0) {
        write_failed(errno);
    }
    // Released first, so that the deleter does not close the file a second time. fclose can still
    // report a late write error, which counts as a lost line.
    if (std::FILE* file = trace_output.owned.release(); file != nullptr && std::fclose(file) != 0) {
        write_failed(errno);
    }
    // Read before the next line clears the flag.
    const bool written = !trace_output.failed;
    trace_output = TraceOutput{};
    return written;
}
