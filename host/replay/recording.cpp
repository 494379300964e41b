/*
 * Turns the parts of a recording into text lines and back again. The writing functions give the
 * text part by part, so a host can append it while the game runs; parse_recording takes a whole
 * text, checks the header and the end itself and hands the lines between to parse_line, which adds
 * to the Recording. What event_token writes parse_event reads, so the two must change together.
 * Parsing stops at the first bad line.
 */
#include "host/replay/recording.h"

#include <charconv>
#include <sstream>

namespace {

constexpr size_t longest_line = 4096;
constexpr int64_t latest_us = int64_t{1} << 53;

// The position in each table is the enum's value: the writer indexes with it and the reader casts
// the found index back, so both tables must follow the order of their enums.
const char* const kind_names[] = {"none", "page_file", "print_queue", "byte_file"};
const char* const failure_names[] = {"none",           "cannot_write",  "disk_full",
                                     "no_print_queue", "queue_refused", "queue_silent"};

// Colons part the fields because spaces part the tokens of a poll line. A press of button 0 at
// 320,200 with together unset gives "b:0:1:0:320:200".
std::string event_token(const HostEvent& e) {
    switch (e.kind) {
        case HostEvent::Kind::key:
            return "k:" + std::to_string(e.character) + ":" + std::to_string(e.scan);
        case HostEvent::Kind::mouse_move:
            return "m:" + std::to_string(e.x) + ":" + std::to_string(e.y);
        case HostEvent::Kind::mouse_button:
            return "b:" + std::to_string(e.button) + ":" + (e.down ? "1" : "0") + ":" +
                   (e.together ? "1" : "0") + ":" + std::to_string(e.x) + ":" + std::to_string(e.y);
        case HostEvent::Kind::quit:
            return "q";
        case HostEvent::Kind::input_ended:
            return "e:" + std::to_string(e.status);
    }
    return "q";
}

// The whole text must be one decimal number from min to max; "12x", an empty text and a value too
// big for T fail and leave *out as it was. For uint8_t, 256 fails in from_chars and does not wrap
// to 0.
template <typename T>
bool number(std::string_view text, T min, T max, T* out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    *out = value;
    return true;
}

// Exactly eight hex digits, which fill the 32 bits and cannot overflow them. On failure *out may
// hold the digits read so far, so the caller must drop it.
bool hex_checksum(std::string_view text, uint32_t* out) {
    if (text.size() != 8) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

// Empty fields are kept and an empty text gives one empty part, so callers may read f[0] without a
// check. The parts are views into the text and last no longer than it does.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Letter and field count must both match before a later field is read, which keeps the indexing in
// range. On false *e may be half filled; parse_line then drops it.
bool parse_event(std::string_view token, HostEvent* e) {
    const std::vector<std::string_view> f = split(token, ':');
    int flag = 0;
    if (f[0] == "k" && f.size() == 3) {
        e->kind = HostEvent::Kind::key;
        return number<uint8_t>(f[1], 0, 255, &e->character) && number<uint8_t>(f[2], 0, 255, &e->scan);
    }
    if (f[0] == "m" && f.size() == 3) {
        e->kind = HostEvent::Kind::mouse_move;
        return number(f[1], 0, 4095, &e->x) && number(f[2], 0, 4095, &e->y);
    }
    if (f[0] == "b" && f.size() == 6) {
        e->kind = HostEvent::Kind::mouse_button;
        if (!number(f[1], 0, 2, &e->button) || !number(f[2], 0, 1, &flag)) return false;
        e->down = flag == 1;
        if (!number(f[3], 0, 1, &flag)) return false;
        e->together = flag == 1;
        return number(f[4], 0, 4095, &e->x) && number(f[5], 0, 4095, &e->y);
    }
    if (f[0] == "q" && f.size() == 1) {
        e->kind = HostEvent::Kind::quit;
        return true;
    }
    if (f[0] == "e" && f.size() == 2) {
        e->kind = HostEvent::Kind::input_ended;
        return number(f[1], 0, 255, &e->status);
    }
    return false;
}

template <size_t N>
bool named(std::string_view text, const char* const (&names)[N], int* out) {
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            *out = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool started_playing(const Recording& r) {
    return !r.polls.empty() || !r.shots.empty();
}

// One line after the header of a recording of `version`; false with what is wrong in *why.
bool parse_line(std::string_view line, int version, Recording* out, std::string* why) {
    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    // The start comes first: once the polls begin, only polls and deliveries follow.
    if (started_playing(*out) && word != "poll" && word != "delivery" && word != "shot")
        return *why = "comes after the first poll", false;
    // The value is kept whole, spaces included: "option --seed 5" stores "--seed 5", which
    // load_recording later cuts at its first space.
    if (word == "option" || word == "arg") {
        if (rest.empty()) return *why = "has no value", false;
        (word == "option" ? out->options : out->game_args).emplace_back(rest);
        return true;
    }
    const std::vector<std::string_view> f = split(rest, ' ');
    if (word == "picture") {
        RecordedPicture picture;
        if (f.size() != 2 || f[0].empty() || f[0].size() > 12 || !hex_checksum(f[1], &picture.checksum))
            return *why = "is not a picture name and an 8-digit checksum", false;
        picture.name = std::string(f[0]);
        out->pictures.push_back(picture);
        return true;
    }
    if (word == "poll") {
        RecordedPoll poll;
        if (f.size() < 3 || !number<uint64_t>(f[0], 1, UINT64_MAX, &poll.index) ||
            !number<int64_t>(f[1], 0, latest_us, &poll.now_us) ||
            !number<int64_t>(f[2], 0, latest_us, &poll.input.advance_to_us))
            return *why = "is not a poll number and two times", false;
        // The numbers must rise but may leave gaps, as polls that brought nothing are not
        // recorded. The replay moves on only when its own count equals the next number, so a
        // repeated or lower one would hold it there for good.
        if (!out->polls.empty() && poll.index <= out->polls.back().index)
            return *why = "does not come after the poll before it", false;
        if (!out->polls.empty() && poll.now_us < out->polls.back().now_us)
            return *why = "goes back in time", false;
        for (size_t i = 3; i < f.size(); ++i) {
            HostEvent e;
            if (!parse_event(f[i], &e)) return *why = "has an input that cannot be read", false;
            poll.input.events.push_back(e);
        }
        out->polls.push_back(std::move(poll));
        return true;
    }
    if (word == "delivery") {
        RecordedDeliveries d;
        int kind = 0, failure = 0;
        // A count of 0 is refused because next_delivery raises its own count before comparing, so
        // it would go past 0 and not move on.
        if (f.size() < 4 || !number<uint64_t>(f[0], 1, UINT64_MAX, &d.count) ||
            !named(f[1], kind_names, &kind) || !number(f[2], 0, 1, &d.delivery.pages) ||
            !named(f[3], failure_names, &failure))
            return *why = "is not a count, a kind, pages and a failure", false;
        d.delivery.kind = static_cast<PrintDelivery::Kind>(kind);
        d.delivery.failure = static_cast<PrinterFailure>(failure);
        // The file's name is the rest of the line, spaces and all.
        size_t where = 0;
        // Finds the fourth space. In "3 page_file 1 none my page.png" the finds give 1, 11, 13 and
        // 18, so the name starts at 19; with no name the last find gives npos and where stays
        // empty.
        for (int field = 0; field < 4 && where != std::string_view::npos; ++field)
            where = rest.find(' ', where == 0 && field == 0 ? 0 : where + 1);
        if (where != std::string_view::npos) d.delivery.where = std::string(rest.substr(where + 1));
        out->deliveries.push_back(std::move(d));
        return true;
    }
    if (word == "shot" && version >= 2) {
        RecordedShot shot;
        // Three fields mean both spaces are there, so the name's offset below lies within rest:
        // for "12 500000 a b.png" it is 2 + 1 + 6 + 1 = 10.
        if (f.size() < 3 || !number<uint64_t>(f[0], 1, UINT64_MAX, &shot.index) ||
            !number<int64_t>(f[1], 0, latest_us, &shot.now_us))
            return *why = "is not a poll number, a time and a file name", false;
        if (!out->shots.empty() && shot.index <= out->shots.back().index)
            return *why = "does not come after the shot before it", false;
        // The file's name is the rest of the line, spaces and all.
        shot.name = std::string(rest.substr(f[0].size() + 1 + f[1].size() + 1));
        if (shot.name.empty()) return *why = "is not a poll number, a time and a file name", false;
        out->shots.push_back(std::move(shot));
        return true;
    }
    return *why = "is not a line of a recording", false;
}

}  // namespace

// Xor before multiply is what makes this FNV-1a, and the product must wrap at 32 bits. The sum
// carries all the state, so a file fed in blocks gives the same result as in one piece.
uint32_t checksum_bytes(uint32_t sum, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        sum = (sum ^ bytes[i]) * 16777619u;
    return sum;
}

std::string recording_start_text(const Recording& start) {
    std::string text = std::string(recording_header) + "\n";
    for (const std::string& option : start.options)
        text += "option " + option + "\n";
    for (const std::string& arg : start.game_args)
        text += "arg " + arg + "\n";
    for (const RecordedPicture& picture : start.pictures) {
        // Eight digits and the closing null. The zero padding matters, as hex_checksum refuses any
        // other length: 0x1f is written 0000001f.
        char sum[9];
        std::snprintf(sum, sizeof sum, "%08x", picture.checksum);
        text += "picture " + picture.name + " " + sum + "\n";
    }
    return text;
}

std::string recorded_poll_line(const RecordedPoll& poll) {
    std::string line = "poll " + std::to_string(poll.index) + " " + std::to_string(poll.now_us) + " " +
                       std::to_string(poll.input.advance_to_us);
    for (const HostEvent& e : poll.input.events)
        line += " " + event_token(e);
    return line + "\n";
}

std::string recorded_shot_line(const RecordedShot& shot) {
    return "shot " + std::to_string(shot.index) + " " + std::to_string(shot.now_us) + " " + shot.name + "\n";
}

std::string recorded_deliveries_line(const RecordedDeliveries& d) {
    std::string line =
        "delivery " + std::to_string(d.count) + " " + kind_names[static_cast<int>(d.delivery.kind)] + " " +
        std::to_string(d.delivery.pages) + " " + failure_names[static_cast<int>(d.delivery.failure)];
    if (!d.delivery.where.empty()) line += " " + d.delivery.where;
    return line + "\n";
}

// *out is cleared first and filled as the lines pass, so after false it may hold the lines before
// the bad one.
bool parse_recording(const std::string& text, Recording* out, std::string* error) {
    *out = Recording{};
    std::istringstream lines(text);
    std::string line;
    long number_of_line = 0;
    bool ended = false;
    int version = 0;
    while (std::getline(lines, line)) {
        ++number_of_line;
        const std::string at = "line " + std::to_string(number_of_line) + " ";
        if (line.size() > longest_line) return *error = at + "is too long", false;
        if (number_of_line == 1) {
            if (line == "tessaro recording 1" || line == recording_header) {
                // The last character is the version digit, which works while versions have a
                // single digit.
                version = line.back() - '0';
                continue;
            }
            if (line.rfind("tessaro recording ", 0) == 0)
                return *error = "the recording is of another version (\"" + line + "\")", false;
            return *error = "this is not a recording of Tessaro", false;
        }
        if (ended) return *error = at + "comes after the end", false;
        if (line == "end") {
            ended = true;
            continue;
        }
        std::string why;
        if (!parse_line(line, version, out, &why)) return *error = at + why, false;
    }
    if (number_of_line == 0) return *error = "the recording is empty", false;
    // The end line is written when a recording is finished, so a run that was killed is told from
    // a whole one here.
    if (!ended) return *error = "the recording stops before its end (cut short?)", false;
    return true;
}
