// tessaro: brings up the emulated PC from the command line, gives it a host and runs the game.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/game_main.h"
#include "host/command_line.h"
#include "host/exit_status.h"
#include "host/headless/headless_host.h"
#include "host/headless/script_file.h"
#include "host/pacer.h"
#include "host/player/best_grades.h"
#include "host/player/outcome_keeping.h"
#include "host/player/picture_import.h"
#include "host/player/player_dirs.h"
#include "host/player/settings.h"
#include "host/player/start_options.h"
#include "host/player/utc_date.h"
#include "host/replay/recording_host.h"
#include "host/replay/replay_host.h"
#include "host/replay/replay_start.h"
#include "host/standard_streams.h"
#include "platform/devices/printer_ports.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/recording/trace.h"
#include "platform/recording/wav_recorder.h"
#include "platform/services/console.h"
#include "platform/services/dos_files.h"
#include "platform/services/plain_file.h"
#ifdef TESSARO_HAVE_SDL
#include "host/module/window_loader.h"
#endif
#ifdef TESSARO_HAVE_WEB
#include "host/web/web_host.h"
#endif

namespace fs = std::filesystem;

namespace {

struct StartupError {
    std::string message;
};

// Whether DOS, shown `dir`, would list a picture file: the same rules as the chooser's, so a
// directory whose only "pictures" are links to directories (which the listing leaves out) does not
// count, while a link to a picture file does.
bool holds_pictures(const fs::path& dir) {
    if (!dos_set_directory(dir.string())) return false;
    DosFindData found;
    return dos_find_first("*.GRF", 0, &found) == 0 || dos_find_first("*.PCX", 0, &found) == 0;
}

bool readable_dir(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec) && dos_set_directory(dir);
}

// A start from the desktop's menu begins in the home directory, whose stray photographs are no
// folder of pictures the player chose.
bool starts_at_home() {
    const char* home = std::getenv("HOME");
    std::error_code ec;
    return home != nullptr && *home != '\0' && fs::equivalent(".", home, ec);
}

// The start folder when it holds pictures and is not the home directory (there only with --dir .);
// else the player's own pictures over the bundled ones (either may be missing: the player's until
// the first import).
std::vector<std::string> default_picture_dirs() {
    if (!starts_at_home() && holds_pictures(".")) return {"."};
    std::vector<std::string> dirs;
    for (const std::string& dir : {player_pictures_dir(), bundled_pictures_dir()}) {
        if (readable_dir(dir)) dirs.push_back(dir);
    }
    if (dirs.empty()) dirs.push_back(".");
    return dirs;
}

// Pages in the directory Tessaro was started from, or to the print queue; bytes to their file.
OutputDestinations output_destinations(const CommandLine& cl) {
    OutputDestinations destinations;
    destinations.port[0] = cl.lpt[0];
    destinations.port[1] = cl.lpt[1];
    return destinations;
}

std::unique_ptr<Host> make_headless_host(const CommandLine& cl) {
    const OutputDestinations outputs = output_destinations(cl);
    if (cl.script == "-") {
        return std::make_unique<HeadlessHost>(std::make_unique<std::istream>(std::cin.rdbuf()), true,
                                              outputs);
    }
    if (cl.script.empty())
        return std::make_unique<HeadlessHost>(std::make_unique<std::istringstream>(), false, outputs);
    // Only a plain file: a pipe or a device given as FILE would keep the open waiting.
    const int fd = open_plain_file(cl.script);
    if (fd < 0) throw StartupError{"cannot read the script \"" + cl.script + "\""};
    return std::make_unique<HeadlessHost>(script_stream(fd), false, outputs);
}

#if defined(TESSARO_HAVE_SDL)
std::unique_ptr<Host> make_window_host(const CommandLine& cl, WindowPlacement* window,
                                       const WindowTitle* title) {
    std::string error;
    std::unique_ptr<Host> host = open_window_host(cl.desktop, window, output_destinations(cl), title, &error);
    if (!host) throw StartupError{"cannot open a window: " + error};
    return host;
}
#endif
#if defined(TESSARO_HAVE_WEB)
std::unique_ptr<Host> make_page_host(const CommandLine& cl, WindowPlacement*, const WindowTitle* title) {
    return create_web_host(output_destinations(cl), title);
}
#endif

// The hosts this build has, the first that takes the command line wins.
struct HostKind {
    bool (*takes)(const CommandLine& cl);
    // Tells whoever watches the run that it ended before a host was made; nullptr: nobody watches.
    void (*refused)(int status);
    std::unique_ptr<Host> (*make)(const CommandLine& cl, WindowPlacement* window, const WindowTitle* title);
};
constexpr HostKind host_kinds[] = {
    {[](const CommandLine& cl) { return cl.headless; }, nullptr,
     [](const CommandLine& cl, WindowPlacement*, const WindowTitle*) { return make_headless_host(cl); }},
#if defined(TESSARO_HAVE_SDL)
    {[](const CommandLine&) { return true; }, nullptr, make_window_host},
#endif
#if defined(TESSARO_HAVE_WEB)
    {[](const CommandLine&) { return true; }, web_start_refused, make_page_host},
#endif
};

std::unique_ptr<Host> make_host(const CommandLine& cl, WindowPlacement* window, const WindowTitle* title) {
    for (const HostKind& kind : host_kinds) {
        if (kind.takes(cl)) return kind.make(cl, window, title);
    }
    throw StartupError{"this build has no desktop host; use --headless"};
}

void tell_refusal(const CommandLine& cl, int status) {
    for (const HostKind& kind : host_kinds) {
        if (!kind.takes(cl)) continue;
        if (kind.refused) kind.refused(status);
        return;
    }
}

// The host that shows the game, wrapped in a recording or a replaying host when asked for.
std::unique_ptr<Host> make_wrapped_host(const CommandLine& cl, WindowPlacement* window,
                                        const WindowTitle* title, const Recording& replay,
                                        RecordingHost** recorder) {
    std::unique_ptr<Host> host = make_host(cl, window, title);
    if (!cl.replay.empty()) {
        std::error_code ec;
        if (!cl.shots.empty() && !fs::is_directory(cl.shots, ec) && !fs::create_directory(cl.shots, ec))
            throw StartupError{"cannot make the directory for the shots \"" + cl.shots + "\""};
        return std::make_unique<ReplayHost>(std::move(host), replay, !cl.headless, cl.shots);
    }
    if (cl.record.empty()) return host;
    const int fd = open_output_file(cl.record, OutputOpen::truncate);
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
    if (file == nullptr) {
        if (fd >= 0) close(fd);
        throw StartupError{"cannot write the recording \"" + cl.record + "\""};
    }
    auto* headless = dynamic_cast<HeadlessHost*>(host.get());
    auto recording = std::make_unique<RecordingHost>(std::move(host), file, recording_start(cl));
    *recorder = recording.get();
    if (headless != nullptr)
        headless->on_shot([r = recording.get()](const std::string& name) { r->shot_taken(name); });
    return recording;
}

int run_game(const CommandLine& cl) {
    std::vector<std::string> args = {"TESSARO"};
    args.insert(args.end(), cl.game_args.begin(), cl.game_args.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    try {
        game_main(static_cast<int>(args.size()), argv.data());
        return 1;
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const InputEnded& end) {
        return end.status;
    }
}

// An output file that is the script itself would be emptied before the first line is read.
void refuse_output_over_script(const CommandLine& cl) {
    if (cl.script.empty() || cl.script == "-") return;
    const std::pair<const char*, const std::string*> outputs[] = {{"trace", &cl.trace},
                                                                  {"recording", &cl.wav},
                                                                  {"--lpt1 file", &cl.lpt[0]},
                                                                  {"--lpt2 file", &cl.lpt[1]},
                                                                  {"--record file", &cl.record}};
    for (const auto& [what, path] : outputs) {
        std::error_code ec;
        if (!path->empty() && *path != "-" && fs::equivalent(*path, cl.script, ec)) {
            throw StartupError{"the " + std::string(what) + " \"" + *path + "\" would overwrite the script"};
        }
    }
}

// Headless runs keep records only in a file they are given, so a script gives the same run twice.
std::string grades_path(const CommandLine& cl) {
    if (!cl.grades_file.empty() || cl.headless) return cl.grades_file;
    return best_grades_path();
}

int print_grades(const CommandLine& cl) {
    const std::string path = grades_path(cl);
    if (path.empty()) {
        std::fprintf(stderr, "tessaro: no directory to keep best grades in (HOME is not set)\n");
        return exit_usage;
    }
    const GradesFile file = read_grades_file(path);
    for (const std::string& problem : file.problems)
        std::fprintf(stderr, "tessaro: %s\n", problem.c_str());
    std::fputs(grades_table(file).c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : exit_failure;
}

void choose_start(const CommandLine& cl, WindowTitle* title) {
    OutcomeKeeping keeping;
    std::string why;
    if (!start_from_options(cl, &keeping.choice, &why)) throw StartupError{why};
    // A replay keeps no records: its results are the recorded game's.
    keeping.grades_path = cl.replay.empty() ? grades_path(cl) : std::string();
    if (!utc_date(&keeping.today, &why)) throw StartupError{why};
    keeping.title = title;
    keep_outcomes(keeping);
}

void start_up(const CommandLine& cl, WindowTitle* title) {
    refuse_output_over_script(cl);
#if !defined(TESSARO_HAVE_WEB)
    // The page's files live in the browser's memory and are read afresh at every visit.
    dos_set_listing_folder(listing_cache_dir());
#endif
    if (cl.dir.empty()) {
        const std::vector<std::string> dirs = default_picture_dirs();
        if (!dos_set_directories(dirs)) throw StartupError{"the picture directories cannot be read"};
    } else if (!dos_set_directory(cl.dir)) {
        throw StartupError{"the picture directory \"" + cl.dir + "\" cannot be read"};
    }
    machine_options = cl.machine;
    const OutputDestinations outputs = output_destinations(cl);
    for (int port = 0; port < 2; ++port)
        printer_port_output[port] = outputs.raw(port) ? PortOutput::bytes : PortOutput::printer;
    if (!trace_open(cl.trace)) throw StartupError{"cannot write the trace \"" + cl.trace + "\""};
    // After the trace, so a start refused ends the trace with its status.
    choose_start(cl, title);
    if (!cl.wav.empty() && !wav_recorder_open(cl.wav)) {
        throw StartupError{"cannot write the recording \"" + cl.wav + "\""};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t started_us = program_start_us();
    hold_closed_standard_streams();
    // A pipe whose reader left (the trace piped into head, a printer's reader gone) is a lost write
    // the program reports and survives, not a signal that kills it without a word.
    std::signal(SIGPIPE, SIG_IGN);
    CommandLine cl;
    std::string error;
    if (!parse_command_line(argc, argv, &cl, &error)) {
        std::fprintf(stderr, "tessaro: %s\n%s", error.c_str(), usage_text());
        return exit_usage;
    }
    if (cl.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("tessaro %s\n", TESSARO_VERSION);
        return 0;
    }
    cl.desktop.program_started_us = started_us;
    if (cl.grades) return print_grades(cl);
    if (cl.import)
        return import_pictures(cl.game_args, player_pictures_dir(), bundled_pictures_dir(), stdout, stderr);
    // A window run keeps its settings; a headless run takes only its command line, so a script
    // gives the same run on every machine.
    LoadedSettings settings;
    if (!cl.headless) {
        std::vector<std::string> messages;
        settings = load_settings(settings_file_path(), &cl, &messages);
        for (const std::string& message : messages)
            std::fprintf(stderr, "tessaro: %s\n", message.c_str());
    }
    int status = exit_usage;
    WindowPlacement window;
    WindowTitle title;
    std::unique_ptr<Host> host;
    RecordingHost* recorder = nullptr;
    Recording replay;
    try {
        if (!cl.replay.empty() && !load_recording(cl.replay, &cl, &replay, &error)) throw StartupError{error};
        // A recording names the seed, so that the replay draws the same scramble.
        if (!cl.record.empty() && !cl.machine.has_seed) {
            cl.machine.has_seed = true;
            cl.machine.seed = static_cast<uint32_t>(std::time(nullptr));
        }
        start_up(cl, &title);
        if (!cl.replay.empty() && !same_pictures(replay, &error)) throw StartupError{error};
        host = make_wrapped_host(cl, &window, &title, replay, &recorder);
        host_install(host.get());
        status = run_game(cl);
    } catch (const StartupError& failure) {
        std::fprintf(stderr, "tessaro: %s\n", failure.message.c_str());
        status = exit_usage;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tessaro: out of memory\n");
        status = exit_failure;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tessaro: unexpected failure: %s\n", failure.what());
        status = exit_failure;
    }
    // A trace or recording that lost some of its writes says so in the status, whatever the end.
    const bool recorded = wav_recorder_close();
    host_install(nullptr);
    // Settings that could not be kept are a lost write like the trace's: said once, and in the status.
    std::string why;
    if (!save_settings(&settings, cl, window, &why)) status = exit_failure;
    if (!why.empty()) std::fprintf(stderr, "tessaro: %s\n", why.c_str());
    if (recorder != nullptr && !recorder->finish()) {
        std::fprintf(stderr, "tessaro: the recording \"%s\" could not be written\n", cl.record.c_str());
        status = exit_failure;
    }
    if (!recorded || trace_write_failed()) status = exit_failure;
    TraceEvent("exit").field("status", static_cast<long>(status));
    if (!trace_close()) status = exit_failure;
    if (host)
        host->run_ended(status);
    else
        tell_refusal(cl, status);
    return status;
}
