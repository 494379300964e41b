/*
 * Passes the game's calls to the host inside and writes what came back as lines of the recording.
 * Equal printer results in a row are counted in pending_ and go out as one line once a different
 * result, a written poll or the end comes. Shot names wait in shots_ until the poll they belong to
 * has its number.
 */
#include "host/replay/recording_host.h"

#include <utility>

namespace {
bool same(const PrintDelivery& a, const PrintDelivery& b) {
    return a.kind == b.kind && a.where == b.where && a.pages == b.pages && a.failure == b.failure;
}
}  // namespace

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, std::FILE* file, const Recording& start)
    : HostWrapper(std::move(inner)), file_(file) {
    write(recording_start_text(start));
}

RecordingHost::~RecordingHost() {
    finish();
}

void RecordingHost::write(const std::string& text) {
    if (file_ == nullptr || failed_) return;
    // Each line is on disk as soon as it happened: a run that is killed keeps what came before.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) failed_ = true;
}

HostInput RecordingHost::poll(const MachineView& machine) {
    HostInput input = HostWrapper::poll(machine);
    // Quiet polls are counted though not written, because the replay finds its place by this
    // number.
    ++polls_;
    if (!input.events.empty() || input.advance_to_us != 0) {
        // Deliveries held back happened before this poll, so their line must come before it in the
        // file.
        flush_deliveries();
        write(recorded_poll_line(RecordedPoll{polls_, machine.now_us, input}));
    }
    for (const std::string& name : shots_)
        write(recorded_shot_line(RecordedShot{polls_, machine.now_us, name}));
    shots_.clear();
    return input;
}

void RecordingHost::shot_taken(const std::string& name) {
    shots_.push_back(name);
}

void RecordingHost::note(const PrintDelivery& delivery) {
    if (pending_.count > 0 && !same(pending_.delivery, delivery)) flush_deliveries();
    pending_.delivery = delivery;
    ++pending_.count;
}

void RecordingHost::flush_deliveries() {
    if (pending_.count == 0) return;
    write(recorded_deliveries_line(pending_));
    pending_ = RecordedDeliveries{};
}

PrintDelivery RecordingHost::page_printed(int port, const PrinterPage& page) {
    PrintDelivery delivery = HostWrapper::page_printed(port, page);
    note(delivery);
    return delivery;
}

PrintDelivery RecordingHost::port_byte(int port, uint8_t byte) {
    PrintDelivery delivery = HostWrapper::port_byte(port, byte);
    note(delivery);
    return delivery;
}

void RecordingHost::run_ended(int status) {
    finish();
    HostWrapper::run_ended(status);
}

bool RecordingHost::finish() {
    // A second call, as from the destructor after run_ended, writes nothing and gives the same
    // answer. The fclose below can still report a failed write.
    if (file_ == nullptr) return !failed_;
    flush_deliveries();
    write(recording_end_line);
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
