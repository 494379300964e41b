// The command line parser. The input is the argument list, split at NUL bytes. A list parses or is
// refused with a reason; a parsed one keeps to the options' limits; and written back in the
// options' plainest form (--name=value, then -- and the game's own arguments) it parses to the same
// command line.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/command_line.h"

namespace {

// The program name is not counted: the loop that splits the input stops once the list holds 65
// entries, the name and 64 arguments. The 64th is always empty, since adding it ends the loop
// before a byte can go into it.
constexpr size_t most_arguments = 64;
constexpr const char* machine_names[] = {"vga",  "ega",  "ega64", "egamono", "cga",
                                         "mcga", "herc", "att",   "none",    "8514"};

// Finds the name by asking the parser's own machine_from_name about each entry in turn, so a
// machine that parses but has no name in the table aborts the run. The return after the check is
// never reached.
std::string machine_name(Machine machine) {
    for (const char* name : machine_names) {
        Machine named;
        if (machine_from_name(name, &named) && named == machine) return name;
    }
    FUZZ_CHECK(false, "a machine without a name");
    return "";
}

// Compares field by field, so an option left out here can be lost on the way through plainest_form
// without the fuzzer noticing.
bool same_line(const CommandLine& a, const CommandLine& b) {
    const MachineOptions& m = a.machine;
    const MachineOptions& n = b.machine;
    return a.dir == b.dir && m.machine == n.machine && m.mouse_driver == n.mouse_driver &&
           m.has_seed == n.has_seed && m.seed == n.seed && m.speed == n.speed && a.headless == b.headless &&
           a.script == b.script && a.trace == b.trace && a.wav == b.wav && a.lpt[0] == b.lpt[0] &&
           a.lpt[1] == b.lpt[1] && a.desktop.fullscreen == b.desktop.fullscreen &&
           a.desktop.scale == b.desktop.scale && a.desktop.integer_scaling == b.desktop.integer_scaling &&
           a.desktop.no_aspect == b.desktop.no_aspect && a.help == b.help && a.version == b.version &&
           a.save_settings == b.save_settings && a.import == b.import && a.game_args == b.game_args &&
           a.level == b.level && a.picture == b.picture && a.puzzle == b.puzzle && a.daily == b.daily &&
           a.grades == b.grades && a.grades_file == b.grades_file;
}

// Anything set in cl but not written here comes back as its default and fails same_line. That also
// tests the two early returns: an import or a grades table that carried another option would not
// survive the round trip.
std::vector<std::string> plainest_form(const CommandLine& cl) {
    std::vector<std::string> args = {"tessaro"};
    // An import takes no other option.
    if (cl.import) {
        args.insert(args.end(), {"--import", "--"});
        args.insert(args.end(), cl.game_args.begin(), cl.game_args.end());
        return args;
    }
    // Name and value share one argument, so a value that starts with dashes or holds spaces stays
    // with its option. Empty text means the option was not given.
    const auto value = [&](const char* name, const std::string& text) {
        if (!text.empty()) args.push_back(std::string(name) + "=" + text);
    };
    // Nor does the table of grades, but the file it is in.
    if (cl.grades) {
        args.push_back("--grades");
        value("--grades-file", cl.grades_file);
        return args;
    }
    const auto flag = [&](const char* name, bool on) {
        if (on) args.push_back(name);
    };
    value("--dir", cl.dir);
    value("--machine", machine_name(cl.machine.machine));
    flag("--no-mouse", !cl.machine.mouse_driver);
    // The seed has its own flag because 0 is a seed too and must be written.
    if (cl.machine.has_seed) value("--seed", std::to_string(cl.machine.seed));
    value("--speed", cl.machine.speed == DrawSpeed::fast ? "fast" : "original");
    flag("--headless", cl.headless);
    value("--script", cl.script);
    value("--trace", cl.trace);
    value("--wav", cl.wav);
    value("--lpt1", cl.lpt[0]);
    value("--lpt2", cl.lpt[1]);
    flag("--fullscreen", cl.desktop.fullscreen);
    if (cl.desktop.scale != 0) value("--scale", std::to_string(cl.desktop.scale));
    flag("--integer-scaling", cl.desktop.integer_scaling);
    flag("--no-aspect", cl.desktop.no_aspect);
    flag("--help", cl.help);
    flag("--version", cl.version);
    flag("--save-settings", cl.save_settings);
    // Level 0 is a real choice and -1 stands for none, unlike the scale above, where 0 means not
    // set.
    if (cl.level >= 0) value("--level", std::to_string(cl.level));
    value("--picture", cl.picture);
    value("--puzzle", cl.puzzle);
    flag("--daily", cl.daily);
    value("--grades-file", cl.grades_file);
    // Written even with no game arguments after it; it keeps those that look like options from
    // being read as such.
    args.push_back("--");
    args.insert(args.end(), cl.game_args.begin(), cl.game_args.end());
    return args;
}

bool parse(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // The closing null follows the argv convention and is not in the count, which comes from args.
    // The pointers borrow from args.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(args.size()), argv.data(), out, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"tessaro"};
    // Empty input leaves the program name alone, while a single NUL byte gives two empty
    // arguments.
    if (size > 0) args.emplace_back();
    for (size_t i = 0; i < size && args.size() <= most_arguments; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }

    CommandLine cl;
    std::string error;
    if (!parse(args, &cl, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused command line without a reason");
        return 0;
    }
    FUZZ_CHECK(cl.script.empty() || cl.headless, "a script without --headless");
    FUZZ_CHECK(cl.desktop.scale >= 0 && cl.desktop.scale <= 8, "scale %d", cl.desktop.scale);
    FUZZ_CHECK(cl.wav != "-", "a recording to standard output");
    FUZZ_CHECK(cl.level >= -1 && cl.level <= 4, "level %d", cl.level);
    FUZZ_CHECK(cl.puzzle.empty() || (cl.level < 0 && cl.picture.empty() && !cl.daily),
               "a puzzle beside another start");

    // A fresh object, so nothing from the first parse can hide a field the second one fails to
    // set.
    CommandLine again;
    std::string again_error;
    const std::vector<std::string> plain = plainest_form(cl);
    FUZZ_CHECK(parse(plain, &again, &again_error), "the plainest form is refused: %s", again_error.c_str());
    FUZZ_CHECK(same_line(cl, again), "the plainest form parses to another command line");
    return 0;
}
