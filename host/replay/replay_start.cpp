/*
 * Carries the start of a game into a recording and back out of it. recording_start writes the
 * options as command-line text; load_recording rebuilds a command line from that text and runs it
 * through parse_command_line, so recorded options meet the same checks as typed ones.
 * same_pictures then compares the recorded picture list with a fresh search, since the game could
 * choose differently if a picture were changed, gone or added.
 */
#include "host/replay/replay_start.h"

#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/services/dos_files.h"
#include "platform/services/plain_file.h"

namespace {

// A recording is a few lines a second of play: hours of it stay well under this.
constexpr size_t largest_recording = 64u << 20;

// Goes back from the machine to its option word by trying each word with machine_from_name, so
// what is written here reads back as the same machine. The first word that fits wins.
const char* machine_name(Machine machine) {
    for (const char* name :
         {"vga", "ega", "ega64", "egamono", "cga", "mcga", "herc", "att", "none", "8514"}) {
        Machine named = Machine::vga;
        if (machine_from_name(name, &named) && named == machine) return name;
    }
    return "vga";
}

// A file that cannot be opened gives 0, while an empty one gives checksum_start.
uint32_t file_checksum(const char* name) {
    DosFile* file = dos_open(name);
    if (file == nullptr) return 0;
    uint32_t sum = checksum_start;
    uint8_t block[4096];
    for (size_t got = 0; (got = dos_read(block, sizeof block, file)) > 0;)
        sum = checksum_bytes(sum, block, got);
    dos_close(file);
    return sum;
}

std::vector<RecordedPicture> pictures_in_view() {
    std::vector<RecordedPicture> pictures;
    for (const char* pattern : {"*.GRF", "*.PCX"}) {
        DosFindData found;
        for (int more = dos_find_first(pattern, 0, &found); more == 0; more = dos_find_next(&found))
            pictures.push_back({found.name, file_checksum(found.name)});
    }
    // Sorted by name so that the recorded list does not depend on the order in which the directory
    // search finds the files.
    std::sort(pictures.begin(), pictures.end(),
              [](const RecordedPicture& a, const RecordedPicture& b) { return a.name < b.name; });
    return pictures;
}

bool read_file(const std::string& path, std::string* text) {
    const int fd = open_plain_file(path);
    if (fd < 0) return false;
    char block[65536];
    // The loop may go past the limit by up to one block, and that excess is how load_recording
    // sees that the file is too large.
    ssize_t got = 0;
    // A file larger than any recording is read no further than its limit; the caller refuses it.
    while (text->size() <= largest_recording && (got = ::read(fd, block, sizeof block)) > 0)
        text->append(block, static_cast<size_t>(got));
    ::close(fd);
    // got is negative only after a failed read. When the size limit ends the loop it still holds
    // the last positive count, so the caller gets true and reports the size instead.
    return got >= 0;
}

}  // namespace

Recording recording_start(const CommandLine& cl) {
    Recording start;
    start.options.push_back(std::string("--machine ") + machine_name(cl.machine.machine));
    if (!cl.machine.mouse_driver) start.options.emplace_back("--no-mouse");
    if (cl.machine.has_seed) start.options.push_back("--seed " + std::to_string(cl.machine.seed));
    if (cl.machine.speed == DrawSpeed::fast) start.options.emplace_back("--speed fast");
    for (int port = 0; port < 2; ++port) {
        // Port 0 is written as --lpt1 and port 1 as --lpt2.
        if (!cl.lpt[port].empty())
            start.options.push_back("--lpt" + std::to_string(port + 1) + " " + cl.lpt[port]);
    }
    if (cl.level >= 0) start.options.push_back("--level " + std::to_string(cl.level));
    if (!cl.picture.empty()) start.options.push_back("--picture " + cl.picture);
    if (!cl.puzzle.empty()) start.options.push_back("--puzzle " + cl.puzzle);
    if (cl.daily) start.options.emplace_back("--daily");
    start.game_args = cl.game_args;
    start.pictures = pictures_in_view();
    return start;
}

bool load_recording(const std::string& path, CommandLine* cl, Recording* recording, std::string* error) {
    std::string text;
    if (!read_file(path, &text)) return *error = "cannot read the recording \"" + path + "\"", false;
    if (text.size() > largest_recording) return *error = "the recording \"" + path + "\" is too large", false;
    std::string why;
    if (!parse_recording(text, recording, &why))
        return *error = "the recording \"" + path + "\": " + why, false;
    std::vector<std::string> words = {"tessaro"};
    for (const std::string& option : recording->options) {
        const size_t space = option.find(' ');
        words.push_back(option.substr(0, space));
        // Cut at the first space only, so a value with spaces stays one argument: "--lpt1 my file"
        // becomes "--lpt1" and "my file".
        if (space != std::string::npos) words.push_back(option.substr(space + 1));
    }
    words.insert(words.end(), recording->game_args.begin(), recording->game_args.end());
    // These pointers lead into the strings of words, which must not change until parsing is done.
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    CommandLine recorded;
    // Options that recording_start does not write, such as a script or a trace, are refused even
    // when they parse, so a recording cannot set them.
    if (!parse_command_line(static_cast<int>(argv.size()), argv.data(), &recorded, &why) ||
        recorded.headless || !recorded.script.empty() || !recorded.trace.empty() || !recorded.dir.empty() ||
        recorded.grades || !recorded.grades_file.empty()) {
        return *error = "the recording \"" + path + "\" has options Tessaro does not take there" +
                        (why.empty() ? "" : ": " + why),
               false;
    }
    // Copied field by field, and only after every check has passed: a refused recording leaves *cl
    // untouched, and the fields not named here keep the player's values.
    cl->machine = recorded.machine;
    cl->lpt[0] = recorded.lpt[0];
    cl->lpt[1] = recorded.lpt[1];
    cl->level = recorded.level;
    cl->picture = recorded.picture;
    cl->puzzle = recorded.puzzle;
    cl->daily = recorded.daily;
    cl->game_args = recorded.game_args;
    return true;
}

bool same_pictures(const Recording& recording, std::string* error) {
    // Each recorded picture that matches is taken out of the map, so what is left at the end is
    // new. With A and B recorded and A, B and C present, C remains and is named in the message.
    std::map<std::string, uint32_t> now;
    for (const RecordedPicture& picture : pictures_in_view())
        now[picture.name] = picture.checksum;
    for (const RecordedPicture& picture : recording.pictures) {
        const auto found = now.find(picture.name);
        if (found == now.end())
            return *error = "the recording's picture " + picture.name + " is not in the picture directory",
                   false;
        if (found->second != picture.checksum)
            return *error = "the picture " + picture.name + " is not the one the game was recorded with",
                   false;
        now.erase(found);
    }
    if (!now.empty())
        return *error = "the picture " + now.begin()->first + " was not there when the game was recorded",
               false;
    return true;
}
