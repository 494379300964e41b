/*
 * Counts the game's input polls and answers from the recording when the count equals the next
 * recorded poll's number, with empty input in between. Shots and printer results have positions of
 * their own that only move forward. In a paced run the host inside is first asked whether the
 * player wants to stop, and later gets the recorded time to wait for. Once the recorded polls are
 * used up, the game is told that its input has ended.
 */
#include "host/replay/replay_host.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "host/headless/shot.h"

namespace {
constexpr uint8_t escape = 27;
}

ReplayHost::ReplayHost(std::unique_ptr<Host> inner, Recording recording, bool paced, std::string shots_dir)
    : HostWrapper(std::move(inner)),
      recording_(std::move(recording)),
      paced_(paced),
      shots_dir_(std::move(shots_dir)) {}

void ReplayHost::take_shots(const MachineView& machine) {
    for (; next_shot_ < recording_.shots.size() && recording_.shots[next_shot_].index <= polls_;
         ++next_shot_) {
        const RecordedShot& shot = recording_.shots[next_shot_];
        // Only the file name of the recorded path is used below: "out/a.png" goes to a.png in
        // shots_dir_, so a recording cannot choose another directory.
        if (shot.index != polls_ || shots_dir_.empty()) continue;
        const std::string path =
            (std::filesystem::path(shots_dir_) / std::filesystem::path(shot.name).filename()).string();
        if (machine.now_us != shot.now_us) {
            std::fprintf(stderr, "tessaro: the shot %s comes at %lld us, recorded at %lld us\n", path.c_str(),
                         static_cast<long long>(machine.now_us), static_cast<long long>(shot.now_us));
        }
        // A file that was there before the replay is the player's: it is never replaced.
        const bool ours = shots_written_.count(path) > 0;
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is missing also counts
        // as a file that is there.
        if (!ours && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            std::fprintf(stderr, "tessaro: the shot %s is there already; it is kept, not replaced\n",
                         path.c_str());
            continue;
        }
        std::string error;
        if (write_shot(path, machine.screen, &error, ours ? PngWrite::replace : PngWrite::new_file))
            shots_written_.insert(path);
        else
            std::fprintf(stderr, "tessaro: the shot %s: %s\n", path.c_str(), error.c_str());
    }
}

bool ReplayHost::stop_asked(const MachineView& machine) {
    MachineView busy = machine;
    busy.deadline_us = machine.now_us;  // take what arrived without waiting for more
    // Events other than these are dropped: the player's own keys and clicks must not reach the
    // replayed game.
    for (const HostEvent& e : HostWrapper::poll(busy).events) {
        if (e.kind == HostEvent::Kind::quit || e.kind == HostEvent::Kind::input_ended) return true;
        if (e.kind == HostEvent::Kind::key && e.character == escape) return true;
    }
    return false;
}

HostInput ReplayHost::poll(const MachineView& machine) {
    // Raised before anything else so that the first poll is 1, as in RecordingHost; take_shots and
    // the lookup below both compare with it.
    ++polls_;
    take_shots(machine);
    if (paced_ && stop_asked(machine)) return HostInput{{HostEvent{HostEvent::Kind::quit}}, 0};
    if (next_poll_ >= recording_.polls.size())
        return HostInput{{HostEvent::input_end(input_ran_out_status)}, 0};
    const RecordedPoll& next = recording_.polls[next_poll_];
    if (next.index != polls_) return HostInput{};
    ++next_poll_;
    if (paced_ && next.input.advance_to_us > machine.now_us) {
        // The host inside sleeps until the wall clock reaches the recorded time, showing the game.
        MachineView later = machine;
        later.now_us = next.input.advance_to_us;
        HostWrapper::time_passed(later);
    }
    return next.input;
}

PrintDelivery ReplayHost::next_delivery() {
    if (next_delivery_ >= recording_.deliveries.size()) {
        PrintDelivery lost;
        lost.failure = PrinterFailure::cannot_write;
        return lost;
    }
    const RecordedDeliveries& d = recording_.deliveries[next_delivery_];
    // With a count of 3, the first two calls leave delivered_ at 1 and 2; the third returns the
    // same result and moves on to the next entry. When the entries run out, printing fails with
    // cannot_write.
    if (++delivered_ == d.count) {
        ++next_delivery_;
        delivered_ = 0;
    }
    return d.delivery;
}

PrintDelivery ReplayHost::page_printed(int, const PrinterPage&) {
    return next_delivery();
}

PrintDelivery ReplayHost::port_byte(int, uint8_t) {
    return next_delivery();
}
