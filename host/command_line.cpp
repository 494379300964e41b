/*
 * Turns the program's arguments into a CommandLine record. parse_command_line walks them once,
 * sending options with a value to apply_value, plain flags to apply_flag and everything else to
 * the game's own arguments. Rules about which options go together are checked after the walk, so
 * the order in which they were typed makes no difference. The first problem ends the work with
 * false and a message in `error`.
 */
#include "host/command_line.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr int max_scale = 8;  // the desktop host opens at most 8 x 640 x 480

// The whole text must be one number within min and max, both included. from_chars skips no spaces
// and stops at the first foreign character, so "4x" fails because the end is not reached, and a
// number too large for T fails by its error code. `out` is written on success only.
template <typename T>
bool parse_number(const std::string& text, T min, T max, T* out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    *out = value;
    return true;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

// Decides how an option is parsed: a name listed here takes the next argument when it has no
// equals sign. Each name needs its own branch in apply_value, which accepts a name it does not
// know without storing anything.
bool takes_value(std::string_view name) {
    return name == "--dir" || name == "--machine" || name == "--seed" || name == "--speed" ||
           name == "--script" || name == "--trace" || name == "--wav" || name == "--lpt1" ||
           name == "--lpt2" || name == "--scale" || name == "--level" || name == "--picture" ||
           name == "--puzzle" || name == "--grades-file" || name == "--record" || name == "--replay" ||
           name == "--shots";
}

// Checks one value and stores it. A later use of the same option replaces the earlier value.
bool apply_value(const std::string& name, const std::string& value, CommandLine* out, std::string* error) {
    if (name == "--dir") {
        // An empty value can come from "--dir=" or from an empty argument.
        if (value.empty()) return fail(error, "--dir needs a directory");
        out->dir = value;
    } else if (name == "--machine") {
        if (!machine_from_name(value, &out->machine.machine)) {
            return fail(error, "unknown machine \"" + value +
                                   "\" (vga, ega, ega64, egamono, cga, mcga, herc, att, "
                                   "none, 8514)");
        }
    } else if (name == "--seed") {
        // The type is spelled out because 0 and UINT32_MAX would otherwise deduce two different
        // types for T.
        if (!parse_number<uint32_t>(value, 0, UINT32_MAX, &out->machine.seed)) {
            return fail(error, "--seed takes a whole number from 0 to 4294967295");
        }
        // Kept apart from the number, as 0 is a seed a player may give.
        out->machine.has_seed = true;
    } else if (name == "--speed") {
        if (value == "original")
            out->machine.speed = DrawSpeed::original;
        else if (value == "fast")
            out->machine.speed = DrawSpeed::fast;
        else
            return fail(error, "--speed is original or fast");
    } else if (name == "--script") {
        // A lone - is let through here and for --trace, where it stands for a standard stream; the
        // options that need a real file refuse it.
        if (value.empty()) return fail(error, "--script needs a file or -");
        out->script = value;
    } else if (name == "--trace") {
        if (value.empty()) return fail(error, "--trace needs a file or -");
        out->trace = value;
    } else if (name == "--wav") {
        if (value.empty() || value == "-") return fail(error, "--wav needs a file");
        out->wav = value;
    } else if (name == "--lpt1" || name == "--lpt2") {
        if (!valid_printer_destination(value)) return fail(error, name + " takes lp or a file path");
        out->lpt[name == "--lpt1" ? 0 : 1] = value;
    } else if (name == "--record" || name == "--replay") {
        if (value.empty() || value == "-") return fail(error, name + " needs a file");
        (name == "--record" ? out->record : out->replay) = value;
    } else if (name == "--shots") {
        if (value.empty()) return fail(error, "--shots needs a directory");
        out->shots = value;
    } else if (name == "--level") {
        if (!parse_number(value, 0, 4, &out->level)) {
            return fail(error, "--level takes 0 (KID'S), 1 (NOVICE), 2 (MEDIUM), 3 (EXPERT) or 4 (MASTER)");
        }
    } else if (name == "--picture") {
        if (value.empty()) return fail(error, "--picture needs the name of a picture file");
        out->picture = value;
    } else if (name == "--puzzle") {
        if (value.empty()) return fail(error, "--puzzle needs a puzzle code");
        out->puzzle = value;
    } else if (name == "--grades-file") {
        if (value.empty() || value == "-") return fail(error, "--grades-file needs a file");
        out->grades_file = value;
    } else if (name == "--scale") {
        // The message below writes the limit as 8, so it has to change together with max_scale.
        if (!parse_number(value, 1, max_scale, &out->desktop.scale)) {
            return fail(error, "--scale takes a whole number from 1 to 8");
        }
    }
    return true;
}

// False means the name is no flag. The caller uses that answer both to set flags and to choose its
// error message.
bool apply_flag(const std::string& name, CommandLine* out) {
    if (name == "--no-mouse")
        out->machine.mouse_driver = false;
    else if (name == "--headless")
        out->headless = true;
    else if (name == "--fullscreen")
        out->desktop.fullscreen = true;
    else if (name == "--integer-scaling")
        out->desktop.integer_scaling = true;
    else if (name == "--no-aspect")
        out->desktop.no_aspect = true;
    else if (name == "--help")
        out->help = true;
    else if (name == "--version")
        out->version = true;
    else if (name == "--save-settings")
        out->save_settings = true;
    else if (name == "--import")
        out->import = true;
    else if (name == "--daily")
        out->daily = true;
    else if (name == "--grades")
        out->grades = true;
    else
        return false;
    return true;
}

// The letters that force an adapter the default VGA lacks bring their own, as a player who typed
// H had a Hercules card; the rest play on the VGA, which shows every other display.
Machine machine_for_letter(const std::vector<std::string>& game_args) {
    if (game_args.empty() || game_args[0].empty()) return Machine::vga;
    // Only the first character of the first game argument counts, in either case, so "h" and "Hxy"
    // both give the Hercules card. The cast keeps a negative char from reaching toupper, which is
    // not defined for it.
    switch (std::toupper(static_cast<unsigned char>(game_args[0][0]))) {
        case 'H':
            return Machine::herc;
        case 'A':
            return Machine::att;
        case 'N':
            return Machine::egamono;
        default:
            return Machine::vga;
    }
}

}  // namespace

// Any path that is not an existing directory will do, so a file that does not exist yet is
// accepted. The error code form keeps a path that cannot be examined from throwing; it then counts
// as no directory.
bool valid_printer_destination(const std::string& dest) {
    if (dest.empty()) return false;
    if (dest == "lp") return true;
    std::error_code ec;
    return !std::filesystem::is_directory(dest, ec);
}

// Names are kept without their dashes, so ask for "machine" and not "--machine".
bool CommandLine::was_given(const std::string& name) const {
    for (const std::string& option : given) {
        if (option == name) return true;
    }
    return false;
}

// `out` is reset first, so nothing from an earlier parse remains. After a failure it may hold the
// options read up to that point and should not be used.
bool parse_command_line(int argc, const char* const* argv, CommandLine* out, std::string* error) {
    *out = CommandLine{};
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-", a single-dash word such as "-h" and an empty argument all go to the game.
        // After a bare "--" everything does, even words that look like options.
        if (options_ended || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            out->game_args.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // Split at the first equals sign, so "--dir=a=b" gives the value "a=b". Without one,
        // substr takes the whole argument as the name.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Repeated options are entered again, which the counts for --import and --grades below
        // rely on.
        out->given.push_back(name.substr(2));
        if (takes_value(name)) {
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                // The next argument is taken as it stands: "--dir --help" names a directory called
                // "--help".
                value = argv[++i];
            } else {
                return fail(error, name + " needs a value");
            }
            if (!apply_value(name, value, out, error)) return false;
        } else if (equals != std::string::npos) {
            // The flag is tried on a throwaway record, only to tell a known flag given a value
            // from an unknown name.
            CommandLine scratch;
            return fail(error, apply_flag(name, &scratch) ? name + " takes no value"
                                                          : "unknown option \"" + arg + "\"");
        } else if (!apply_flag(name, out)) {
            return fail(error, "unknown option \"" + arg + "\"");
        }
    }
    if (!out->script.empty() && !out->headless) return fail(error, "--script needs --headless");
    if (!out->record.empty() && !out->replay.empty())
        return fail(error, "--record and --replay exclude each other");
    if (!out->replay.empty() && !out->script.empty())
        return fail(error, "--replay takes its input from the recording, not from --script");
    if (!out->shots.empty() && out->replay.empty()) return fail(error, "--shots needs --replay");
    if (out->import) {
        // `given` already holds --import itself, so a second entry means another option or a
        // repeat.
        if (out->given.size() > 1) return fail(error, "--import takes only the files to import");
        if (out->game_args.empty()) return fail(error, "--import needs the files to import");
    }
    // --grades is one entry, and a grades file allows a second. "--grades --grades" makes two
    // without a file and is refused.
    if (out->grades && (out->given.size() > (out->grades_file.empty() ? 1u : 2u) || !out->game_args.empty()))
        return fail(error, "--grades takes only --grades-file");
    if (!out->puzzle.empty() && out->daily) return fail(error, "--puzzle and --daily each name the puzzle");
    // Level 0 is a real choice, so a given level is told by being 0 or more, and a picture by not
    // being empty.
    if ((!out->puzzle.empty() || out->daily) && (out->level >= 0 || !out->picture.empty()))
        return fail(error,
                    std::string(out->daily ? "--daily" : "--puzzle") + " gives the level and the picture");
    if (out->save_settings && out->headless)
        return fail(error, "--save-settings is for the window, not --headless");
    // An explicit --machine wins over the letter. With --import the arguments are file names, and
    // a photograph called "Hat.png" must not choose a Hercules card.
    if (!out->was_given("machine") && !out->import) out->machine.machine = machine_for_letter(out->game_args);
    return true;
}

// The text repeats option names, defaults and limits held elsewhere in the parser, so a new option
// or a changed range has to be entered here too. It is a string literal, which the caller must not
// free.
const char* usage_text() {
    return "usage: tessaro [options] [LETTER]\n"
           "LETTER picks the display: V VGA, E EGA, F EGA with monochrome pattern fills, L EGA with 64K,\n"
           "N EGA with a monochrome display, C CGA in four colours, G CGA in two, M and Q MCGA, H Hercules,\n"
           "A AT&T; D or none detects the adapter, J also flashes the cursor tile, P keeps one graphics\n"
           "page, K plays without a mouse. Without --machine, H, A and N give the PC their adapter.\n"
           "  --dir DIR              picture directory (default: the start folder if it holds picture\n"
           "                         files and is not the home directory, else the player's own and the\n"
           "                         bundled pictures)\n"
           "  --machine NAME         vga (default; herc for H, att for A, egamono for N), ega, ega64,\n"
           "                         egamono, cga, mcga, herc, att, none, 8514\n"
           "  --no-mouse             no mouse driver\n"
           "  --seed N               fixed random seed\n"
           "  --speed original|fast  drawing-speed emulation (default original)\n"
           "  --headless             no window and no audio device; virtual clock\n"
           "  --script FILE|-        input script (headless); - reads standard input line by line\n"
           "  --trace FILE|-         game events as JSON lines\n"
           "  --wav FILE             record the speaker to a WAV file\n"
           "  --lpt1 DEST, --lpt2 DEST  printer port output: a file for the raw bytes, or lp for the\n"
           "                         print queue (default: PNG pages in the current directory)\n"
           "  --record FILE          record every input with its emulated time, to replay the game\n"
           "  --replay FILE          play a recording back (in the window at its pace, Esc ends it;\n"
           "                         headless at once)\n"
           "  --shots DIR            the replay takes the recorded script's screenshots into DIR\n"
           "  --fullscreen, --scale N, --integer-scaling, --no-aspect   window options\n"
           "  --save-settings        also keep the options given in the settings file\n"
           "  --import FILE...       turn PNG or JPEG photographs into the player's own PCX pictures\n"
           "  --level N              start on level N: 0 KID'S, 1 NOVICE (default), 2 MEDIUM, 3 EXPERT, 4 "
           "MASTER\n"
           "  --picture NAME         start with that picture of the picture directory (GRF or PCX)\n"
           "  --puzzle CODE          start the puzzle a code names: its picture, level and tiles\n"
           "  --daily                start the puzzle of the day (the UTC date)\n"
           "  --grades               print the best grades kept and exit\n"
           "  --grades-file FILE     keep best grades in FILE (headless runs keep none without it)\n"
           "  --help, --version\n";
}
