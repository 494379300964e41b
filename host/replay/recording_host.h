// A host around any host that writes down every input poll that brought input or moved the clock,
// and what became of each printed page and byte, as they happen; the game runs as without it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host_wrapper.h"
#include "host/replay/recording.h"

class RecordingHost : public HostWrapper {
  public:
    // `file` is open for writing and is the host's; `start` is written first.
    RecordingHost(std::unique_ptr<Host> inner, std::FILE* file, const Recording& start);
    ~RecordingHost() override;

    HostInput poll(const MachineView& machine) override;
    PrintDelivery page_printed(int port, const PrinterPage& page) override;
    PrintDelivery port_byte(int port, uint8_t byte) override;
    void run_ended(int status) override;

    // The host inside wrote a screenshot to `name` during the poll in progress.
    void shot_taken(const std::string& name);

    // False once a write failed; the end written and the file closed.
    bool finish();

  private:
    void write(const std::string& text);
    void note(const PrintDelivery& delivery);
    void flush_deliveries();

    std::FILE* file_;
    bool failed_ = false;
    uint64_t polls_ = 0;
    std::vector<std::string> shots_;  // taken during the poll in progress
    RecordedDeliveries pending_;      // hand-overs in a row that came back the same, not written yet
};
