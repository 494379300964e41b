// The settings file: read leniently into the command line's fields where no option was given,
// written back atomically with every line kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/player/settings.h"
#include "host/player/settings_file.h"
#include "support/fixture.h"
#include "support/pipe_swap.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as two characters, so the tests can compare whole files byte for byte.
// A file that cannot be opened gives an empty string, not an error.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test builds a settings file below the temporary directory, reads it through `load`, and for
// the saving tests hands the same `LoadedSettings` and command line on to `save_settings`.
class SettingsTest : public TessaroTest {
  protected:
    // Two directories deep, so a save may have to make both. Removing "config" takes the file, its
    // directory and whatever a case put in their place.
    fs::path conf() const { return temp_path("config/tessaro/tessaro.conf"); }

    // Replaces whatever the file held. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the caller goes on to read it.
    void write_conf(const std::string& text) const {
        fs::create_directories(conf().parent_path());
        std::ofstream(conf(), std::ios::binary) << text;
    }

    // The command line from `args`, then the file over it.
    CommandLine load(const std::vector<std::string>& args, std::vector<std::string>* messages,
                     LoadedSettings* loaded = nullptr) const {
        std::vector<const char*> argv = {"tessaro"};
        // The pointers borrow from the strings in `args`, which outlive the parse. No null pointer
        // ends the array, so the parser is given the count.
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        CommandLine cl;
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(parse_command_line(static_cast<int>(argv.size()), argv.data(), &cl, &error)) << error;
        // The options must be parsed first: only then can the file's values be held back from the
        // fields that an option has already set.
        LoadedSettings got = load_settings(conf().string(), &cl, messages);
        // A test that goes on to save asks for this result, since `save_settings` needs it; tests
        // that only read leave it out.
        if (loaded != nullptr) *loaded = got;
        return cl;
    }

    // The directory's names, to see that no temporary file was left.
    std::vector<std::string> names_in(const fs::path& dir) const {
        std::vector<std::string> names;
        // With an error code, a directory that is missing or cannot be read gives no names instead
        // of throwing.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// What a file makes of the command line's fields: the values it gives, and one message for each
// line it skips, naming the line.
TEST_F(SettingsTest, LinesAreReadLenientlyAndBadOnesAreReportedByNumber) {
    const std::string pictures = temp_path("pictures").string();
    // The directory has to exist for the "every key" case: a `dir` that leads nowhere is refused,
    // as the "/gone" line under "bad lines" shows.
    fs::create_directories(pictures);
    struct Case {
        const char* name;
        std::string text;
        DesktopOptions desktop;
        std::string dir, lpt1, lpt2;
        std::vector<std::string> messages;  // a part of each message, in order
    };
    // What "every key" must give. The x of -10 shows that a position, unlike a size, may be
    // negative.
    DesktopOptions all;
    all.fullscreen = all.integer_scaling = all.no_aspect = all.maximized = true;
    all.width = 800;
    all.height = 600;
    all.has_position = true;
    all.x = -10;
    all.y = 20;
    DesktopOptions last_size;
    last_size.width = 1024;
    last_size.height = 768;
    // Both limits are inclusive: 160x120 and 5120x3840 are taken, while the case "just outside the
    // sizes" goes one past each of the four bounds, 159, 119, 5121 and 3841, and gets a message
    // each time.
    DesktopOptions smallest;
    smallest.width = 160;
    smallest.height = 120;
    DesktopOptions largest;
    largest.width = 5120;
    largest.height = 3840;
    // Where `{}` stands for the options, each field must still have its default after the bad
    // lines were skipped. "every key" also mixes the layouts allowed: no blanks round the "=", an
    // indented key, blanks after the value and a CRLF line end. The width 99999999999 does not fit
    // in 32 bits and has to be reported, not wrapped round into some other size. Line numbers in
    // the messages count from 1.
    const Case cases[] = {
        {"empty", "", {}, "", "", "", {}},
        {"comments and blanks", "# a comment\n\n   \n\t# indented\n", {}, "", "", "", {}},
        {"every key",
         "fullscreen = yes\ninteger-scaling=true\n  no-aspect =  on  \nmaximized = yes\nwindow-size = "
         "800x600\r\n"
         "window-position = -10,20\nlpt1 = lp\nlpt2 = /tmp/printer.prn\ndir = " +
             pictures + "\n",
         all,
         pictures,
         "lp",
         "/tmp/printer.prn",
         {}},
        {"the last of a key wins",
         "window-size = 800x600\nwindow-size = 1024x768\n",
         last_size,
         "",
         "",
         "",
         {}},
        {"the smallest window", "window-size = 160x120\n", smallest, "", "", "", {}},
        {"the largest window", "window-size = 5120x3840\n", largest, "", "", "", {}},
        {"just outside the sizes",
         "window-size = 159x120\nwindow-size = 160x119\nwindow-size = 5121x3840\nwindow-size = 5120x3841\n",
         {},
         "",
         "",
         "",
         {":1: window-size takes", ":2: window-size takes", ":3: window-size takes",
          ":4: window-size takes"}},
        {"bad lines",
         "just words\n= value\nfullscreen = maybe\nwindow-size = 10x10\nwindow-size = 800*600\n"
         "window-position = a,b\ndir = relative/path\nlpt1 = relative.prn\ndir = " +
             pictures + "/gone\nwindow-size = 99999999999x1\nmaximized = half\n",
         {},
         "",
         "",
         "",
         {":1: not a", ":2: not a", ":3: fullscreen takes yes or no", ":4: window-size takes",
          ":5: window-size", ":6: window-position takes", ":7: dir takes an absolute", ":8: lpt1 takes lp",
          ":9: dir \"", ":10: window-size", ":11: maximized takes yes or no"}},
        {"unknown keys, the game's own among them",
         "level = MASTER\nsound = off\nmouse = yes\n\xff\xfe = 1\n",
         {},
         "",
         "",
         "",
         {":1: unknown setting \"level\"", ":2: unknown setting \"sound\"", ":3: unknown setting \"mouse\"",
          ":4: unknown setting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_conf(c.text);
        std::vector<std::string> messages;
        // No options are given, so a field that differs from its default can only have come from
        // the file.
        const CommandLine cl = load({}, &messages);
        EXPECT_EQ(cl.desktop.fullscreen, c.desktop.fullscreen);
        EXPECT_EQ(cl.desktop.maximized, c.desktop.maximized);
        EXPECT_EQ(cl.desktop.integer_scaling, c.desktop.integer_scaling);
        EXPECT_EQ(cl.desktop.no_aspect, c.desktop.no_aspect);
        EXPECT_EQ(cl.desktop.width, c.desktop.width);
        EXPECT_EQ(cl.desktop.height, c.desktop.height);
        EXPECT_EQ(cl.desktop.has_position, c.desktop.has_position);
        EXPECT_EQ(cl.desktop.x, c.desktop.x);
        EXPECT_EQ(cl.desktop.y, c.desktop.y);
        EXPECT_EQ(cl.dir, c.dir);
        EXPECT_EQ(cl.lpt[0], c.lpt1);
        EXPECT_EQ(cl.lpt[1], c.lpt2);
        // Fatal, because the loop below uses one index for both lists. The first message is
        // printed only if there is one, as the counts can also differ when none came.
        ASSERT_EQ(messages.size(), c.messages.size()) << (messages.empty() ? "" : messages.front());
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_NE(messages[i].find(c.messages[i]), std::string::npos) << messages[i];
            // `rfind` with position 0 can match only at the start, so this asks whether the
            // message begins with the file's path.
            EXPECT_EQ(messages[i].rfind(conf().string(), 0), 0u) << "names the file: " << messages[i];
        }
    }
}

TEST_F(SettingsTest, OptionsGivenWinOverTheFile) {
    // Both directories exist, so the file's `dir` would be accepted by itself, and it loses only
    // because `--dir` was given.
    const fs::path mine = temp_path("mine"), theirs = temp_path("theirs");
    fs::create_directories(mine);
    fs::create_directories(theirs);
    write_conf("dir = " + theirs.string() + "\nwindow-size = 800x600\nlpt1 = lp\nfullscreen = yes\n");
    std::vector<std::string> messages;
    // Covers both ways to pass a value, as the next argument and after "=". The relative "out.prn"
    // is fine here, although the same kind of name in the file is refused.
    const CommandLine cl = load({"--dir", mine.string(), "--scale", "2", "--lpt1=out.prn"}, &messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(cl.dir, mine.string());
    EXPECT_EQ(cl.desktop.scale, 2);
    // A width of 0 means that no size was set. `--scale` and `window-size` settle the same thing,
    // so the file's 800x600 must not come in beside the scale of 2.
    EXPECT_EQ(cl.desktop.width, 0) << "--scale chose the size";
    EXPECT_EQ(cl.lpt[0], "out.prn");
    EXPECT_TRUE(cl.desktop.fullscreen) << "no option said otherwise";
}

// Places the settings cannot come from or go to: the run goes on without them, says so once, and
// nothing that is there is written over.
TEST_F(SettingsTest, APlaceThatCannotHoldTheFileIsReportedAndLeftAlone) {
    // 204800 bytes that form one long comment line, so nothing but the size can be the reason for
    // refusing it.
    const std::string large(200 * 1024, '#');
    // `make` puts an obstacle at or above the settings path, and `unchanged` tells whether it is
    // still there after a load and a save.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* read_problem;  // "" when reading finds no file and says nothing
        const char* save_problem;  // "" when saving writes nothing and says nothing
        std::function<bool(const fs::path&)> unchanged;
    };
    // Reading and saving fail apart from each other. When the file itself is unusable, the load
    // reports it and the save then succeeds without writing. When its directory is a plain file,
    // the load just finds no settings, and the save is the one to fail.
    const Case cases[] = {
        {"a directory in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         "it is a directory", "", [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        {"a file in place of its directory",
         [](const fs::path& p) {
             // Makes only "config", so that "config/tessaro" can be created next as a plain file
             // where a directory is needed.
             fs::create_directories(p.parent_path().parent_path());
             std::ofstream(p.parent_path()) << "not a directory";
         },
         "", "cannot make the directory",
         [](const fs::path& p) { return read_text(p.parent_path()) == "not a directory"; }},
        {"far too large",
         [&](const fs::path& p) {
             fs::create_directories(p.parent_path());
             std::ofstream(p) << large;
         },
         "larger than", "", [&](const fs::path& p) { return read_text(p) == large; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the obstacle of the case before, which would otherwise get in the way of making
        // the next one.
        fs::remove_all(temp_path("config"));
        c.make(conf());
        std::vector<std::string> messages;
        LoadedSettings loaded;
        const CommandLine cl = load({}, &messages, &loaded);
        // Compares the first character, not the pointer: an empty string stands for no message,
        // any other text for exactly one.
        ASSERT_EQ(messages.size(), *c.read_problem != '\0' ? 1u : 0u);
        if (!messages.empty()) {
            EXPECT_NE(messages[0].find(c.read_problem), std::string::npos) << messages[0];
        }
        std::string why;
        EXPECT_EQ(save_settings(&loaded, cl, WindowPlacement{true, 1, 2, 800, 600, false}, &why),
                  *c.save_problem == '\0');
        // An empty text is found in any string, so this line tells something only about the case
        // with a save problem; for the others the return value above decides.
        EXPECT_NE(why.find(c.save_problem), std::string::npos) << why;
        EXPECT_TRUE(c.unchanged(conf()));
    }
}

// The settings file swapped for a named pipe and back while it is read: every read comes back at
// once, with the settings or with the file refused, never waiting for a writer of the pipe.
TEST_F(SettingsTest, AFileSwappedForAPipeNeverBlocksTheRead) {
    fs::create_directories(conf().parent_path());
    // The attempt counts as a success only when the read gives `SettingsFileState::read`; a
    // refused file is a valid result, but not a success. An ordinary open of a named pipe for
    // reading waits until a writer opens it, and that is the stall this test would catch.
    const SwapOutcome outcome = attempts_while_swapped_with_a_pipe(
        conf(), "window-size = 800x600\n",
        [&] {
            SettingsText text;
            std::string why;
            return read_settings_file(conf().string(), &text, &why) == SettingsFileState::read;
        },
        5000);
    ASSERT_TRUE(outcome.finished) << "a read waited on the pipe";
    EXPECT_GT(outcome.succeeded, 0) << "the plain file should read between swaps";
    // Without this, the equality below could hold as 0 == 0 and show nothing.
    EXPECT_GT(outcome.held, 0);
    EXPECT_EQ(outcome.held_succeeded, outcome.held) << "the plain file held in place should read every time";
}

TEST_F(SettingsTest, TheWindowIsKeptAndEveryOtherLineStaysAsItWas) {
    // Holds a key the reader does not know, a line that is no setting, and odd blanks round a
    // value: all things a writer that built the file anew from its parsed values would lose.
    const std::string original =
        "# my settings\n"
        "level = MASTER\n"
        "this line is no setting\n"
        "window-size   =   800x600   \n"
        "fullscreen = no\n";
    write_conf(original);
    // Not checked here, since the second and third lines are bound to give messages.
    std::vector<std::string> messages;
    LoadedSettings loaded;
    const CommandLine cl = load({}, &messages, &loaded);
    std::string why;
    // The placement lists the position before the size. The size goes into its existing line, the
    // position has no line yet and is added at the end, and `fullscreen` already says no.
    ASSERT_TRUE(save_settings(&loaded, cl, WindowPlacement{true, 30, 40, 1000, 750, false}, &why)) << why;
    EXPECT_EQ(read_text(conf()),
              "# my settings\n"
              "level = MASTER\n"
              "this line is no setting\n"
              "window-size   =   1000x750   \n"
              "fullscreen = no\n"
              "window-position = 30,40\n")
        << "the blanks after a value are the line's own";
    EXPECT_EQ(names_in(conf().parent_path()), std::vector<std::string>{"tessaro.conf"})
        << "no temporary left";

    // Nothing changed, nothing written: a file removed meanwhile stays away.
    fs::remove(conf());
    // Both saves share `loaded`. The placement is the same as in the first save, so this one must
    // find nothing new to keep, although the file as first loaded said 800x600.
    ASSERT_TRUE(save_settings(&loaded, cl, WindowPlacement{true, 30, 40, 1000, 750, false}, &why)) << why;
    EXPECT_FALSE(fs::exists(conf()));
}

// A key given twice is read from its last line, so that is the line a new value goes to; the
// first stays as the player wrote it.
TEST_F(SettingsTest, AKeyGivenTwiceIsWrittenWhereItWasRead) {
    write_conf("window-size = 800x600\nfullscreen = no\nwindow-size = 1024x768\n");
    std::vector<std::string> messages;
    LoadedSettings loaded;
    const CommandLine cl = load({}, &messages, &loaded);
    // Makes sure the last line was the one read, without which the rest of the test would prove
    // nothing.
    ASSERT_EQ(cl.desktop.width, 1024);
    std::string why;
    ASSERT_TRUE(save_settings(&loaded, cl, WindowPlacement{true, 30, 40, 640, 480, false}, &why)) << why;
    EXPECT_EQ(read_text(conf()),
              "window-size = 800x600\nfullscreen = no\nwindow-size = 640x480\nwindow-position = 30,40\n");
    // Reading again closes the circle: had the new size gone to the first line, the last one would
    // still win and give 1024x768.
    const CommandLine again = load({}, &messages);
    EXPECT_EQ(again.desktop.width, 640);
    EXPECT_EQ(again.desktop.height, 480);
}

// Which values a run keeps: the window unless an option chose it, and with --save-settings the
// options given too, paths made absolute.
TEST_F(SettingsTest, WhatTheCommandLineChoseIsKeptOnlyWhenAskedTo) {
    // Both flags at the end are set, and they come out as `fullscreen = yes` and `maximized =
    // yes`.
    const WindowPlacement window{true, 5, 6, 700, 500, true, true};
    fs::create_directories(temp_path("pics"));
    // The working directory belongs to the whole process, so it is remembered here and put back
    // after the loop.
    const std::string cwd = fs::current_path().string();
    // The relative "pics" given to `--dir` now means the directory just made, and has to be
    // written as its full path.
    fs::current_path(temp_dir());
    struct Case {
        std::vector<std::string> args;
        std::string expected;  // the file's lines after the header
    };
    // In the second case `--scale` chose the size and `--fullscreen` the full screen, so neither
    // line is written, while the position and `maximized` still come from the window. With
    // `--save-settings` the window's size is written even though `--scale` was given, and the
    // options' own values follow the window's.
    const Case cases[] = {
        {{}, "window-size = 700x500\nwindow-position = 5,6\nfullscreen = yes\nmaximized = yes\n"},
        {{"--scale", "1", "--fullscreen"}, "window-position = 5,6\nmaximized = yes\n"},
        {{"--save-settings", "--scale", "1", "--dir", "pics", "--lpt2", "lp", "--integer-scaling"},
         "window-size = 700x500\nwindow-position = 5,6\nfullscreen = yes\nmaximized = yes\ninteger-scaling = "
         "yes\ndir = " +
             temp_path("pics").string() + "\nlpt2 = lp\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no options" : c.args[0]);
        // Starting without a file makes the save create one, so that the text holds just the
        // header and what this run kept.
        fs::remove_all(temp_path("config"));
        std::vector<std::string> messages;
        LoadedSettings loaded;
        const CommandLine cl = load(c.args, &messages, &loaded);
        std::string why;
        ASSERT_TRUE(save_settings(&loaded, cl, window, &why)) << why;
        const std::string text = read_text(conf());
        ASSERT_EQ(text.rfind("# ", 0), 0u) << "a new file says what it is";
        std::istringstream lines(text);
        std::string settings;
        for (std::string line; std::getline(lines, line);) {
            // Leaves out the header's comment lines, so its wording can change without touching
            // the expected texts.
            if (line.rfind("#", 0) != 0) settings += line + "\n";
        }
        EXPECT_EQ(settings, c.expected);
        // What was written reads back as it was meant.
        messages.clear();
        const CommandLine again = load({}, &messages);
        // The text after `<<` is evaluated only when the check fails, so `front()` is never called
        // on an empty list.
        EXPECT_TRUE(messages.empty()) << messages.front();
        // The position and `maximized` are written in all three cases, so they can be checked here
        // without a column of their own.
        EXPECT_EQ(again.desktop.x, 5);
        EXPECT_TRUE(again.desktop.maximized);
    }
    fs::current_path(cwd);
}

TEST_F(SettingsTest, AtomicWritesReplaceWholeFilesOrNothing) {
    const fs::path dir = temp_path("w");
    // A directory stands under the target's own name, and below "plain" is a file where a
    // directory would be needed: the two ways a write is refused here.
    fs::create_directories(dir / "taken.conf");
    std::ofstream(dir / "plain") << "a file";
    std::ofstream(dir / "real.conf") << "old";
    // The link's target is relative, so it has to be resolved from the link's directory and not
    // from the working directory.
    fs::create_symlink("real.conf", dir / "link.conf");
    struct Case {
        std::string path;
        bool written;
        const char* why;
    };
    // Missing directories are made on the way, two levels of them in the first case, and a link is
    // followed to the file it names.
    const Case cases[] = {
        {(dir / "new" / "deeper" / "a.conf").string(), true, ""},
        {(dir / "link.conf").string(), true, ""},
        {(dir / "taken.conf").string(), false, "is a directory"},
        {(dir / "plain" / "a.conf").string(), false, "cannot make the directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_EQ(write_file_atomically(c.path, "new text\n", &why), c.written);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    EXPECT_EQ(read_text(dir / "new" / "deeper" / "a.conf"), "new text\n");
    EXPECT_TRUE(fs::is_symlink(dir / "link.conf")) << "the link stays a link";
    EXPECT_EQ(read_text(dir / "real.conf"), "new text\n");
    EXPECT_TRUE(fs::is_directory(dir / "taken.conf"));
    EXPECT_EQ(read_text(dir / "plain"), "a file");
    // The complete list shows that neither the writes that worked nor those that failed left a
    // temporary file behind.
    EXPECT_EQ(names_in(dir),
              (std::vector<std::string>{"link.conf", "new", "plain", "real.conf", "taken.conf"}));
    // Root is not held back by permission bits, so the refusal can only be seen as another user.
    if (geteuid() != 0) {
        // Only the directory loses its write permission; "real.conf" itself could still be opened
        // and overwritten. The write must fail all the same, because an atomic one needs to put a
        // new file into the directory.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        std::string why;
        EXPECT_FALSE(write_file_atomically((dir / "real.conf").string(), "newer\n", &why));
        EXPECT_NE(why.find("cannot write in"), std::string::npos) << why;
        // Gives the write permission back, without which the files in the directory could not be
        // removed afterwards.
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(read_text(dir / "real.conf"), "new text\n");
    }
}

}  // namespace

namespace {

// Position 30,40 and size 1000x750, with no flag set. The size differs from each one the files
// below hold, so a save has something to write.
const WindowPlacement closed_window{true, 30, 40, 1000, 750, false};

// Writing back: the file as it is at the close, not as it was at the start, with only the kept
// keys' values changed and every other byte as it was.
TEST_F(SettingsTest, SavingRereadsTheFileAndChangesOnlyTheKeptValues) {
    struct Case {
        const char* name;
        std::string at_start;   // what load_settings reads
        std::string meanwhile;  // what the file holds when the window closes
        std::string expected;
    };
    const Case cases[] = {
        {"lines added meanwhile", "window-size = 800x600\n",
         "window-size = 800x600\nlpt1 = lp\n# written by another window\nno-aspect = yes\n",
         "window-size = 1000x750\nlpt1 = lp\n# written by another window\nno-aspect = yes\n"
         "window-position = 30,40\nfullscreen = no\n"},
        {"CRLF line ends", "window-size = 800x600\r\nfullscreen = no\r\n",
         "window-size = 800x600\r\nfullscreen = no\r\n# mine\r\n",
         "window-size = 1000x750\r\nfullscreen = no\r\n# mine\r\nwindow-position = 30,40\r\n"},
        {"a comment after a value", "window-size = 800x600   # my monitor\nfullscreen = no #\n",
         "window-size = 800x600   # my monitor\nfullscreen = no #\n",
         "window-size = 1000x750   # my monitor\nfullscreen = no #\nwindow-position = 30,40\n"},
        {"no line end on the last line", "fullscreen = no", "fullscreen = no",
         "fullscreen = no\n"
         "window-size = 1000x750\nwindow-position = 30,40\n"},
        {"a key's later line changed, the earlier kept", "window-size = 640x480\nwindow-size = 800x600\n",
         "window-size = 640x480\nwindow-size = 800x600\n",
         "window-size = 640x480\nwindow-size = 1000x750\nwindow-position = 30,40\nfullscreen = no\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_conf(c.at_start);
        std::vector<std::string> messages;
        LoadedSettings loaded;
        const CommandLine cl = load({}, &messages, &loaded);
        EXPECT_TRUE(messages.empty()) << messages.front();
        // The change has to fall between the load and the save. Writing back the text remembered
        // from the load would lose these lines.
        write_conf(c.meanwhile);
        std::string why;
        ASSERT_TRUE(save_settings(&loaded, cl, closed_window, &why)) << why;
        EXPECT_EQ(why, "");
        EXPECT_EQ(read_text(conf()), c.expected);
    }
}

// The kept values read back as they were written: a comment after a value is no part of it.
TEST_F(SettingsTest, ACommentAfterAValueIsNoPartOfIt) {
    // A "#" starts a comment after a space or a tab, even with nothing behind it; in
    // "/tmp/a#b.prn" it follows a letter and belongs to the name.
    write_conf("fullscreen = yes # always\nwindow-size = 800x600\t#\nlpt2 = /tmp/a#b.prn\n");
    std::vector<std::string> messages;
    const CommandLine cl = load({}, &messages);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(cl.desktop.fullscreen);
    EXPECT_EQ(cl.desktop.width, 800);
    EXPECT_EQ(cl.lpt[1], "/tmp/a#b.prn") << "a # inside a word is the value's own";
}

// A settings file reached through links is written where the links lead, with that file's
// permissions; one the player made read-only is left as it is, and the run says so.
TEST_F(SettingsTest, LinksAreWrittenThroughAndReadOnlyFilesLeftAlone) {
    // Outside "config", so the links lead into another directory and a file made beside the link
    // would be in the wrong place.
    const fs::path elsewhere = temp_path("elsewhere");
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // makes the settings and gives the file holding them
        fs::perms perms;
        bool written;
    };
    // The permissions are set only after the text is written, since a read-only file could not be
    // opened for writing.
    const auto real_file = [&](fs::perms perms) {
        fs::create_directories(elsewhere);
        std::ofstream(elsewhere / "real.conf") << "# mine\nfullscreen = no\n";
        fs::permissions(elsewhere / "real.conf", perms);
        return elsewhere / "real.conf";
    };
    const fs::perms private_rw = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"a link to a private file",
         [&] {
             const fs::path real = real_file(private_rw);
             fs::create_directories(conf().parent_path());
             // The target is worked out relative to the directory that holds the link, because
             // that is where a relative link is resolved from.
             fs::create_symlink(fs::relative(real, conf().parent_path()), conf());
             return real;
         },
         private_rw, true},
        {"a chain of links",
         [&] {
             const fs::path real = real_file(private_rw);
             // conf leads to middle.conf and that to real.conf. Following just the first link
             // would put a plain file in place of middle.conf and leave real.conf with its old
             // text.
             fs::create_symlink(real, elsewhere / "middle.conf");
             fs::create_directories(conf().parent_path());
             fs::create_symlink(elsewhere / "middle.conf", conf());
             return real;
         },
         private_rw, true},
        {"a read-only file",
         [&] {
             fs::create_directories(conf().parent_path());
             std::ofstream(conf()) << "# mine\nfullscreen = no\n";
             fs::permissions(conf(), read_only);
             return conf();
         },
         read_only, false},
        {"a link to a read-only file",
         [&] {
             const fs::path real = real_file(read_only);
             fs::create_directories(conf().parent_path());
             fs::create_symlink(real, conf());
             return real;
         },
         read_only, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp_path("config"));
        // The real files lie outside "config" and need their own removal: `create_symlink` fails
        // if "middle.conf" is still there.
        fs::remove_all(elsewhere);
        const fs::path real = c.make();
        std::vector<std::string> messages;
        LoadedSettings loaded;
        const CommandLine cl = load({}, &messages, &loaded);
        std::string why;
        // Leaving a read-only file alone counts as success too; the notice comes in `why`, so a
        // caller has to look at that as well as at the result.
        EXPECT_TRUE(save_settings(&loaded, cl, closed_window, &why)) << "nothing was lost: " << why;
        EXPECT_EQ(read_text(real), c.written ? "# mine\nfullscreen = no\nwindow-size = 1000x750\n"
                                               "window-position = 30,40\n"
                                             : "# mine\nfullscreen = no\n");
        // `status` follows links, so these are the permissions of the file written. A replacement
        // made with default permissions would open the private file to others.
        EXPECT_EQ(fs::status(real).permissions(), c.perms);
        if (c.written) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find("read-only"), std::string::npos) << why;
            // The notice gives the path the player knows, the settings file's own, even when a
            // link leads to the read-only file.
            EXPECT_NE(why.find(conf().string()), std::string::npos) << "names the file: " << why;
        }
        if (real != conf()) {
            EXPECT_TRUE(fs::is_symlink(conf())) << "the link stays a link";
        }
        fs::permissions(real, fs::perms::owner_all);
    }
}

// A value that would not read back as itself (a line break would make a second line, a " #" would
// start a comment) is not kept, and the run says so; the other values are.
TEST_F(SettingsTest, ANameThatCannotBeOneLineIsNotKept) {
    const std::string cwd = fs::current_path().string();
    fs::current_path(temp_dir());
    // Each name would be read back as something else: the first would add a `fullscreen = yes`
    // line, the "\r" would pass for part of a CRLF line end, " #1 pictures" would be taken for a
    // comment, and the blank at the end would be dropped.
    const char* const names[] = {"pics\nfullscreen = yes", "pics\r", "my #1 pictures", "pics "};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        fs::remove_all(temp_path("config"));
        // The directory really exists under this name, so `--dir` is valid for the run and only
        // the writing down is at issue.
        fs::create_directories(temp_path(name));
        std::vector<std::string> messages;
        LoadedSettings loaded;
        // `--save-settings` asks for the options to be kept, and "lp" is a plain value that must
        // get through while `dir` does not.
        const CommandLine cl = load({"--save-settings", "--dir", name, "--lpt1", "lp"}, &messages, &loaded);
        std::string why;
        ASSERT_TRUE(save_settings(&loaded, cl, closed_window, &why)) << why;
        EXPECT_NE(why.find("dir"), std::string::npos) << why;
        EXPECT_NE(why.find("not kept"), std::string::npos) << why;
        messages.clear();
        const CommandLine again = load({}, &messages);
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(again.dir, "") << "no dir line";
        // The window was closed with full screen off, so a true here could only come from the
        // second line hidden in the first name.
        EXPECT_FALSE(again.desktop.fullscreen);
        EXPECT_EQ(again.lpt[0], "lp") << "the other values are kept";
        EXPECT_EQ(again.desktop.width, 1000);
    }
    fs::current_path(cwd);
}

}  // namespace
