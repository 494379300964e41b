// The trace: one JSON object a line for each game event, with "ev" and "t" (emulated ms), flushed
// at once. Building an event costs nothing when tracing is off.
#pragma once

#include <string>
#include <vector>

class TraceEvent {
  public:
    explicit TraceEvent(const char* ev);
    ~TraceEvent();  // writes the line
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;

    TraceEvent& field(const char* key, long value);
    TraceEvent& field(const char* key, const char* text);
    TraceEvent& field(const char* key, const std::string& text);
    TraceEvent& field(const char* key, const std::vector<int>& values);
    TraceEvent& field(const char* key, const std::vector<std::string>& texts);

  private:
    std::string line_;
    bool on_;
};

bool trace_enabled();
// Platform side: "-" for standard output, a path, or "" for off.
bool trace_open(const std::string& destination);
// A line could not be written (a full disk): the first failure is reported on standard error with
// the trace's name, and no line is written after it.
bool trace_write_failed();
// False when some line, or the end of the file, was not written.
bool trace_close();
