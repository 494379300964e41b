// The soak: whole games of random keyboard and mouse play over every option letter and level, every
// other game on a PC with a mouse, driven line by line through a headless script and checked from
// the trace as it streams. Now and then a game records its sound (--wav) and prints to a pipe that a
// reader drains (--lpt1), and the recording and the bytes read are checked too. The suite runs a
// short soak; tools/soak.sh runs a long one through the environment:
//
//   TESSARO_SOAK_GAMES     games to play (default 16: every letter once, every level)
//   TESSARO_SOAK_PUZZLES   grades a game plays to before it stops (default 2)
//   TESSARO_SOAK_SEED      the first game's seed (default 1)
//   TESSARO_SOAK_MEMORY_PUZZLES  grades of the long game the memory test compares (default 30)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "soak/print_pipe.h"
#include "soak/random_player.h"
#include "soak/trace_checks.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"
#include "support/wav_reader.h"

namespace {

long setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

struct Letter {
    const char* letter;
    const char* machine;
};

// Every option letter, on the machine its adapter needs; the letters that leave the adapter to
// detection meet several machines.
constexpr Letter letters[] = {{"V", "vga"},     {"E", "ega"},  {"F", "ega"}, {"L", "ega64"},
                              {"N", "egamono"}, {"C", "cga"},  {"G", "cga"}, {"M", "mcga"},
                              {"Q", "mcga"},    {"H", "herc"}, {"A", "att"}, {"D", "egamono"},
                              {"J", "ega"},     {"P", "vga"},  {"K", "cga"}, {"S", "herc"}};
constexpr int level_count = 5;

const std::string ran_out = "tessaro: the script ran out while the game waited for input\n";

struct Game {
    RunResult run;
    TraceChecks checks;
    std::string name;
    long long last_t = 0;  // the emulated time of the last trace record
    // Now and then a game records its sound and prints to a pipe: how long its recording is (-1:
    // none, -2: unreadable), and the bytes the LPT1 pipe's reader got against those the game sent.
    double wav_seconds = -1;
    long pipe_bytes_sent = 0;
    long pipe_bytes_read = -1;
    std::vector<std::string> print_losses;  // status lines of prints that were lost
};

Game play_game(long number, long seed, long grades, bool steady) {
    const auto letter_count = static_cast<long>(std::size(letters));
    const Letter& letter = letters[number % letter_count];
    const int level = static_cast<int>(number % level_count);
    // The mouse alternates, shifted by one each round of the letters, so that every letter meets
    // both; K keeps to the keyboard on a PC with a mouse.
    const bool mouse = (number + number / letter_count) % 2 == 0;
    Game game{RunResult{}, TraceChecks(mouse && letter.letter[0] != 'K'), "", 0, -1, 0, -1, {}};
    game.name = std::string(letter.letter) + " on " + letter.machine + (mouse ? " with a mouse" : "") +
                ", level " + std::to_string(level) + ", seed " + std::to_string(seed);
    RunOptions options;
    options.mouse = mouse;
    options.args = {"--seed",  std::to_string(seed), "--machine",  letter.machine,
                    "--speed", "original",           letter.letter};
    options.time_limit_seconds = 3600;
    const bool records_sound = !steady && number % 5 == 2;
    const bool prints_to_pipe = !steady && number % 4 == 1;
    const TempDir outputs("soak_outputs");
    const std::string wav = (outputs / "sound.wav").string();
    if (records_sound) options.args.insert(options.args.begin(), {"--wav", wav});
    std::optional<PrintPipe> pipe;
    if (prints_to_pipe) {
        pipe.emplace();
        options.args.insert(options.args.begin(), {"--lpt1", pipe->path().string()});
    }
    RandomPlayer player(static_cast<uint64_t>(seed), level, grades, steady);
    // The trace is checked as it streams: a long game's would not fit in memory.
    game.run = run_tessaro_streaming(options, [&](const TraceRecord& record) -> std::optional<std::string> {
        game.checks.take(record);
        game.last_t = record.t;
        if (record.ev == "print" && record.num("port") == 0)
            game.pipe_bytes_sent += static_cast<long>(record.num("bytes"));
        if (record.ev == "status" &&
            (record.str("text").find("PRINT LOST") != std::string::npos ||
             record.str("text").find("CANNOT WRITE PRINT FILE") != std::string::npos))
            game.print_losses.push_back(record.str("text"));
        if (record.ev != "poll") return std::nullopt;
        return player.answer(game.checks);
    });
    if (pipe) game.pipe_bytes_read = static_cast<long>(pipe->finish());
    if (records_sound) {
        const WavData recorded = read_wav(wav);
        game.wav_seconds = recorded.ok ? static_cast<double>(recorded.samples.size()) / recorded.rate : -2;
    }
    return game;
}

// Each game ends when its player closes the script (3) or leaves through EXIT TO DOS (1); nothing
// else may show on standard error, and the trace must bear out every check.
void expect_sound(const Game& game) {
    EXPECT_TRUE(game.run.status == 1 || game.run.status == 3) << game.name << ": status " << game.run.status;
    EXPECT_TRUE(game.run.err.empty() || game.run.err == ran_out) << game.name << ": " << game.run.err;
    EXPECT_TRUE(game.run.trace_errors.empty()) << game.name << ": " << game.run.trace_errors.front();
    if (game.wav_seconds != -1) {
        // The recording runs from emulated time 0 to the end of the game.
        EXPECT_NEAR(game.wav_seconds, static_cast<double>(game.last_t) / 1000, 0.5)
            << game.name << ": a recording of " << game.wav_seconds << " s";
    }
    if (game.pipe_bytes_read >= 0) {
        EXPECT_EQ(game.pipe_bytes_read, game.pipe_bytes_sent)
            << game.name << ": the pipe's reader lost bytes";
        EXPECT_TRUE(game.print_losses.empty()) << game.name << ": " << game.print_losses.front();
    }
    const std::vector<std::string>& violations = game.checks.violations();
    for (size_t i = 0; i < violations.size() && i < 10; ++i)
        ADD_FAILURE() << game.name << ": " << violations[i];
}

TEST(Soak, RandomPlayKeepsEveryTraceCheck) {
    const long games = setting("TESSARO_SOAK_GAMES", static_cast<long>(std::size(letters)));
    const long grades = setting("TESSARO_SOAK_PUZZLES", 2);
    const long first_seed = setting("TESSARO_SOAK_SEED", 1);
    SoakCounts total;
    double emulated_hours = 0;
    long most_memory_kb = 0;
    long recorded_games = 0, piped_games = 0, piped_bytes = 0;
    double recorded_seconds = 0;
    for (long number = 0; number < games; ++number) {
        const Game game = play_game(number, first_seed + number, grades, false);
        expect_sound(game);
        const SoakCounts& counts = game.checks.counts();
        total.puzzles += counts.puzzles;
        total.grades += counts.grades;
        total.mouse_grades += counts.mouse_grades;
        total.peeks += counts.peeks;
        total.selects += counts.selects;
        total.menus += counts.menus;
        total.prints += counts.prints;
        total.print_bytes += counts.print_bytes;
        total.tunes += counts.tunes;
        emulated_hours += static_cast<double>(game.last_t) / 3.6e6;
        if (game.wav_seconds >= 0) {
            ++recorded_games;
            recorded_seconds += game.wav_seconds;
        }
        if (game.pipe_bytes_read >= 0) {
            ++piped_games;
            piped_bytes += game.pipe_bytes_read;
        }
        most_memory_kb = std::max(most_memory_kb, game.run.max_rss_kb);
    }
    EXPECT_GT(total.mouse_grades, 0) << "no game was played to its grade by the mouse";
    EXPECT_GT(total.grades - total.mouse_grades, 0) << "no game was played to its grade by the keyboard";
    std::printf(
        "soak: games %ld, puzzles %ld, grades %ld, by mouse %ld, peeks %ld, selects %ld, menus %ld, "
        "emulated hours %.1f, most memory %ld KiB, prints %ld, print bytes %ld, tunes %ld, "
        "recorded games %ld, recorded seconds %.0f, games printing to a pipe %ld, bytes through it %ld\n",
        games, total.puzzles, total.grades, total.mouse_grades, total.peeks, total.selects, total.menus,
        emulated_hours, most_memory_kb, total.prints, total.print_bytes, total.tunes, recorded_games,
        recorded_seconds, piped_games, piped_bytes);
}

// One game of many puzzles holds no more memory than one of ten, two at every level: nothing piles
// up per puzzle. Both players are steady: they take the levels in turn, so the short game has met
// every board size, and never print, as a print's page is a passing peak of some megabytes. The
// sanitizers keep freed memory aside for a while, so they would blur the figures.
TEST(Soak, MemoryAfterManyPuzzlesEqualsMemoryAfterTen) {
#if TESSARO_SANITIZED
    GTEST_SKIP() << "the sanitizers' quarantine makes memory figures meaningless";
#endif
    constexpr long short_grades = 2 * level_count;
    const long long_grades = setting("TESSARO_SOAK_MEMORY_PUZZLES", 60);
    const long seed = setting("TESSARO_SOAK_SEED", 1);
    const Game short_game = play_game(0, seed, short_grades, true);
    const Game long_game = play_game(0, seed, long_grades, true);
    expect_sound(short_game);
    expect_sound(long_game);
    ASSERT_EQ(short_game.checks.counts().grades, short_grades) << "the short game ended early";
    ASSERT_EQ(long_game.checks.counts().grades, long_grades) << "the long game ended early";
    // The allocator's rounding and library pages first touched late in a game move the peak by up to
    // a few hundred KiB from run to run; a leak of 25 KiB a puzzle outgrows this over 50 more puzzles.
    constexpr long slack_kb = 1024;
    EXPECT_LE(long_game.run.max_rss_kb, short_game.run.max_rss_kb + slack_kb)
        << "after " << short_grades << " puzzles " << short_game.run.max_rss_kb << " KiB, after "
        << long_grades << " " << long_game.run.max_rss_kb << " KiB";
    std::printf("soak memory: %ld KiB after %ld puzzles, %ld KiB after %ld\n", short_game.run.max_rss_kb,
                short_grades, long_game.run.max_rss_kb, long_grades);
}

}  // namespace
