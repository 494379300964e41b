// The recording's reader. Any text is read or refused with a reason; what is read keeps to the
// format's order (polls and shots numbered upwards, time never going back); and what is read, written again
// as the recording host writes it, reads back the same.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "host/replay/recording.h"

namespace {

// Compares field by field, so a field added to HostEvent goes unchecked by the round trip until it
// is listed here too. The event counts are compared first because the loop indexes both lists by
// a's size.
bool same_input(const HostInput& a, const HostInput& b) {
    if (a.advance_to_us != b.advance_to_us || a.events.size() != b.events.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const HostEvent& x = a.events[i];
        const HostEvent& y = b.events[i];
        if (x.kind != y.kind || x.character != y.character || x.scan != y.scan || x.x != y.x || x.y != y.y ||
            x.button != y.button || x.down != y.down || x.together != y.together || x.status != y.status)
            return false;
    }
    return true;
}

// Polls and deliveries are walked member by member, polls through same_input, while the options,
// arguments, pictures and shots rely on their own comparison. The sizes must match before either
// loop runs, since both index b by a's length.
bool same(const Recording& a, const Recording& b) {
    if (a.options != b.options || a.game_args != b.game_args || a.pictures != b.pictures ||
        a.polls.size() != b.polls.size() || a.deliveries.size() != b.deliveries.size() || a.shots != b.shots)
        return false;
    for (size_t i = 0; i < a.polls.size(); ++i) {
        if (a.polls[i].index != b.polls[i].index || a.polls[i].now_us != b.polls[i].now_us ||
            !same_input(a.polls[i].input, b.polls[i].input))
            return false;
    }
    for (size_t i = 0; i < a.deliveries.size(); ++i) {
        const PrintDelivery& x = a.deliveries[i].delivery;
        const PrintDelivery& y = b.deliveries[i].delivery;
        if (a.deliveries[i].count != b.deliveries[i].count || x.kind != y.kind || x.where != y.where ||
            x.pages != y.pages || x.failure != y.failure)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit length, so a zero byte in the input stays part of the text instead of
    // ending it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording recording;
    std::string error;
    if (!parse_recording(text, &recording, &error)) {
        FUZZ_CHECK(!error.empty(), "a recording was refused without a reason");
        return 0;
    }
    // Starts at 1 because each poll is held against the one before it; none or one passes. Numbers
    // must rise strictly but times may repeat: polls 3 and 4 both at 500 us pass, two polls
    // numbered 3 do not.
    for (size_t i = 1; i < recording.polls.size(); ++i) {
        FUZZ_CHECK(recording.polls[i].index > recording.polls[i - 1].index,
                   "poll %zu is not numbered upwards", i);
        FUZZ_CHECK(recording.polls[i].now_us >= recording.polls[i - 1].now_us, "poll %zu goes back in time",
                   i);
    }
    for (size_t i = 1; i < recording.shots.size(); ++i)
        FUZZ_CHECK(recording.shots[i].index > recording.shots[i - 1].index,
                   "shot %zu is not numbered upwards", i);
    for (const RecordedShot& shot : recording.shots)
        FUZZ_CHECK(!shot.name.empty(), "a shot without a file name was read");
    // Lines are written grouped by kind, with the start text first and the end line last, so the
    // reader has to accept that grouping.
    std::string again = recording_start_text(recording);
    for (const RecordedPoll& poll : recording.polls)
        again += recorded_poll_line(poll);
    for (const RecordedDeliveries& deliveries : recording.deliveries)
        again += recorded_deliveries_line(deliveries);
    for (const RecordedShot& shot : recording.shots)
        again += recorded_shot_line(shot);
    again += recording_end_line;
    // A fresh object, so nothing from the first reading can hide a value lost in writing.
    Recording reread;
    FUZZ_CHECK(parse_recording(again, &reread, &error), "a recording written again is refused: %s",
               error.c_str());
    // The parsed recordings are compared, not the texts, so the input need not match the rewritten
    // text byte for byte.
    FUZZ_CHECK(same(recording, reread), "a recording written again reads back otherwise");
    return 0;
}
