/*
 * Feeds the emulated PC its input from a script. Each poll first settles a pending wait; otherwise
 * next_command reads on to the next line that counts, and run turns it into events, a new wait or
 * a screenshot. When the lines run out or one cannot be parsed, end_input keeps and prints the
 * reason, and the poll returns an input_end event carrying the exit status. The pointer's place
 * and the wait's end are kept from poll to poll.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "host/exit_status.h"
#include "host/headless/shot.h"
#include "platform/recording/trace.h"

HeadlessHost::HeadlessHost(std::unique_ptr<std::istream> script, bool interactive,
                           const OutputDestinations& destinations)
    : DeliveringHost(destinations), script_(std::move(script)), interactive_(interactive) {}

std::unique_ptr<HeadlessHost> HeadlessHost::from_text(const std::string& text) {
    return std::make_unique<HeadlessHost>(std::make_unique<std::istringstream>(text), false);
}

namespace {

// The message with every byte that is not printable ASCII written as \xNN, so that a stray control
// byte or NUL in a script line shows in the report instead of cutting or garbling it.
std::string printable(const std::string& text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside the hex
        // digits; unsigned, 0xE9 gives "\xe9".
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            out += c;
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

// One button, or left and right changing in one report.
void push_buttons(HostEvent mouse, bool down, std::vector<HostEvent>& out) {
    // The event is a copy, so a click can pass the same one for its press and its release.
    mouse.down = down;
    if (mouse.button != both_buttons) {
        out.push_back(mouse);
        return;
    }
    // both_buttons is no button of its own: it becomes button 0, then button 1 marked as together
    // with it.
    mouse.button = 0;
    out.push_back(mouse);
    mouse.button = 1;
    mouse.together = true;
    out.push_back(mouse);
}

}  // namespace

bool HeadlessHost::next_command(ScriptCommand* command, int* end_status) {
    for (;;) {
        if (interactive_) TraceEvent("poll");
        std::string line;
        if (!std::getline(*script_, line)) {
            *end_status = exit_input_ran_out;
            return end_input("the script ran out while the game waited for input");
        }
        // Blank and comment lines count too, so the number in a report matches the script's own
        // lines, from 1.
        ++line_number_;
        std::string error;
        if (!parse_script_line(line, command, &error)) {
            *end_status = exit_usage;
            return end_input(printable("script line " + std::to_string(line_number_) + ": " + error + ": \"" +
                                       line + "\""));
        }
        if (command->kind != ScriptCommand::Kind::nothing) return true;
    }
}

bool HeadlessHost::end_input(const std::string& report) {
    end_report_ = report;
    std::fprintf(stderr, "tessaro: %s\n", report.c_str());
    return false;
}

HostInput HeadlessHost::poll(const MachineView& machine) {
    HostInput input;
    const int64_t now = machine.now_us;
    if (waiting_) {
        if (now < wait_until_us_) {
            // A pure wait loop would never get there by itself: jump. A busy game runs on; when its
            // drawing costs nothing, each of its polls counts a millisecond so the wait still ends.
            if (machine.deadline_us == no_deadline)
                input.advance_to_us = wait_until_us_;
            else if (now == last_poll_us_)
                input.advance_to_us = now + 1000;
            // Remembers the time asked for, not just the present one. With the clock stuck at 5000
            // the poll asks for 6000; if the next comes at 6000, it matches and asks for 7000.
            // Remembering 5000 would make that poll look like progress and add nothing.
            last_poll_us_ = std::max(now, input.advance_to_us);
            return input;
        }
        // The poll that finds the wait over goes straight on to the next command.
        waiting_ = false;
    }
    last_poll_us_ = now;
    ScriptCommand command;
    int end_status = 0;
    if (!next_command(&command, &end_status)) {
        input.events.push_back(HostEvent::input_end(end_status));
        return input;
    }
    run(command, machine, input.events);
    return input;
}

void HeadlessHost::run(const ScriptCommand& command, const MachineView& machine,
                       std::vector<HostEvent>& out) {
    HostEvent mouse;
    // Without a position the command acts where the pointer was last put, at first 0, 0.
    if (command.has_position) {
        pointer_x_ = command.x;
        pointer_y_ = command.y;
    }
    mouse.x = pointer_x_;
    mouse.y = pointer_y_;
    mouse.button = command.button;
    switch (command.kind) {
        case ScriptCommand::Kind::keys:
            out.insert(out.end(), command.keys.begin(), command.keys.end());
            break;
        case ScriptCommand::Kind::mouse:
            mouse.kind = HostEvent::Kind::mouse_move;
            out.push_back(mouse);
            break;
        case ScriptCommand::Kind::press:
        case ScriptCommand::Kind::release:
        case ScriptCommand::Kind::click:
            mouse.kind = HostEvent::Kind::mouse_button;
            // A click passes both tests, so its press and release go out in one poll.
            if (command.kind != ScriptCommand::Kind::release) push_buttons(mouse, true, out);
            if (command.kind != ScriptCommand::Kind::press) push_buttons(mouse, false, out);
            break;
        case ScriptCommand::Kind::wait:
            waiting_ = true;
            // Milliseconds to microseconds, from this poll's clock: a wait of 250 ends 250000
            // later.
            wait_until_us_ = machine.now_us + command.wait_ms * 1000;
            break;
        case ScriptCommand::Kind::shot: {
            std::string error;
            // A failed screenshot is reported and the script goes on; the callback hears only of
            // files written.
            if (!write_shot(command.path, machine.screen, &error)) {
                std::fprintf(stderr, "tessaro: script line %ld: %s\n", line_number_, error.c_str());
            } else if (shot_taken_) {
                shot_taken_(command.path);
            }
            break;
        }
        case ScriptCommand::Kind::quit: {
            HostEvent quit;
            quit.kind = HostEvent::Kind::quit;
            out.push_back(quit);
            break;
        }
        case ScriptCommand::Kind::pass:
        case ScriptCommand::Kind::nothing:
            break;
    }
}
