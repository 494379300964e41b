// The headless host: no window and no sound; input comes from a script, one line per input poll,
// and the emulated clock jumps straight to the next event instead of sleeping.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/script_command.h"
#include "host/outputs/delivering_host.h"
#include "platform/host.h"

class HeadlessHost : public DeliveringHost {
  public:
    // Lines come from `script`. `interactive`: before each line the trace event "poll" is written,
    // so that a driver program can answer line by line. Its outputs go to `destinations`.
    HeadlessHost(std::unique_ptr<std::istream> script, bool interactive,
                 const OutputDestinations& destinations = {});

    // A host whose script is `text` (unit tests).
    static std::unique_ptr<HeadlessHost> from_text(const std::string& text);

    HostInput poll(const MachineView& machine) override;
    // Why the input ended, as reported on standard error; empty while it goes on.
    const std::string& end_report() const { return end_report_; }
    // Called with the file's name after each screenshot the script took (a recording keeps them).
    void on_shot(std::function<void(const std::string&)> taken) { shot_taken_ = std::move(taken); }
    void time_passed(const MachineView&) override {}
    void speaker_changed(int64_t, bool, uint16_t) override {}

  private:
    // The next command that takes a poll. At the end of the script, or at a line that cannot be
    // parsed (which is reported on standard error), the input has ended: false with the exit status.
    bool next_command(ScriptCommand* command, int* end_status);
    // Reports why the input ended; false.
    bool end_input(const std::string& report);
    void run(const ScriptCommand& command, const MachineView& machine, std::vector<HostEvent>& out);

    std::unique_ptr<std::istream> script_;
    bool interactive_;
    long line_number_ = 0;
    bool waiting_ = false;
    int64_t wait_until_us_ = 0;
    int64_t last_poll_us_ = 0;  // the clock at the previous poll
    int pointer_x_ = 0, pointer_y_ = 0;
    std::string end_report_;
    std::function<void(const std::string&)> shot_taken_;
};
