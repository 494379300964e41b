// The fuzz targets' entry point in the normal build: runs the seed corpus as it is, then a fixed
// number of inputs mutated from it by a seeded generator, so a run is the same every time. With
// nothing but files it runs each once, to replay what libFuzzer found.
//
//   TARGET [-runs=N] [-seed=S] [-max_len=BYTES] [-dict=FILE] DIR_OR_FILE...
//
// An input that ends the run (a sanitizer report, a failed oracle check, a crash) is written to
// crash-<target>-<seed>-<number> in the current directory.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Feeds byte strings to the linked fuzz target, first the corpus entries and then the Mutator's
// variations on them, all through run_one. Before each call run_one records the input and its
// crash file name in globals, because the signal handler and the sanitizer callback that save a
// failing input cannot be passed them. Corpus order, the seed and the sequence of random draws
// together decide every mutated input, so changing any of them changes what a given crash number
// refers to.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Provided by the sanitizers' runtime when the driver is built with them.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// With runs at 0 only the corpus entries are run. max_len cuts mutated inputs alone; a longer
// corpus file still runs whole.
struct Options {
    long runs = 0;
    uint64_t seed = 1;
    size_t max_len = 65536;
    std::string dictionary;
    std::vector<std::string> paths;
};

// --- keeping the input that ended the run ---

const Bytes* current_input = nullptr;
// A fixed buffer filled in before the target runs, so that saving a crash needs no allocation.
char crash_path[512] = "";

// Can run inside a signal handler after the heap is damaged, so it keeps to plain system calls and
// strlen, without stdio or allocation. It does nothing when no input is running, for instance when
// the driver itself fails between two inputs.
void save_current_input() {
    if (current_input == nullptr || crash_path[0] == '\0') return;
    const int fd = open(crash_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const ssize_t written = write(fd, current_input->data(), current_input->size());
    close(fd);
    const char note[] = "\nfuzz driver: the input is in ";
    // The length leaves out the terminating NUL. The message appears only if writing the file did
    // not fail.
    if (written >= 0 && write(2, note, sizeof note - 1) > 0 && write(2, crash_path, strlen(crash_path)) > 0) {
        const ssize_t ended = write(2, "\n", 1);
        (void)ended;
    }
}

// Restoring the default action before raising again makes the process die of the original signal,
// so whoever started it sees the real cause. Without that the raise would lead back into this
// handler.
void on_fatal_signal(int signal_number) {
    save_current_input();
    ::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// SIGABRT covers the targets' own checks, which end in abort. The sanitizer callback covers
// reports that end the process without one of these signals; its symbol is weak and null in a
// build without sanitizers, hence the test.
void keep_inputs_that_end_the_run() {
    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        ::signal(s, on_fatal_signal);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(save_current_input);
}

// --- options, corpus and dictionary ---

bool flag_value(const std::string& arg, const char* flag, std::string* value) {
    const std::string prefix = std::string("-") + flag + "=";
    // rfind from position 0 can match only at the start, so this is a prefix test. "-runs=100"
    // gives "100", while "-runs" alone does not match and parse_options refuses it as unknown.
    if (arg.rfind(prefix, 0) != 0) return false;
    *value = arg.substr(prefix.size());
    return true;
}

// Whatever does not start with a dash is taken as a path, and a repeated option keeps its last
// value. False makes main exit with status 2.
bool parse_options(int argc, char** argv, Options* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (flag_value(arg, "runs", &value)) {
            out->runs = std::stol(value);
        } else if (flag_value(arg, "seed", &value)) {
            out->seed = std::stoull(value);
        } else if (flag_value(arg, "max_len", &value)) {
            out->max_len = std::stoul(value);
        } else if (flag_value(arg, "dict", &value)) {
            out->dictionary = value;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "fuzz driver: unknown option %s\n", arg.c_str());
            return false;
        } else {
            out->paths.push_back(arg);
        }
    }
    return true;
}

// A file that cannot be opened yields no bytes, just as an empty one does.
Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of each directory in name order, and each plain file given.
std::vector<Bytes> read_corpus(const std::vector<std::string>& paths) {
    std::vector<Bytes> corpus;
    for (const std::string& path : paths) {
        std::vector<fs::path> files;
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            // Directory iteration has no fixed order. Sorting keeps the input numbers and the
            // Mutator's picks by index the same from run to run.
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(path);
        }
        for (const fs::path& file : files)
            corpus.push_back(read_bytes(file));
    }
    return corpus;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// libFuzzer's dictionary format: one quoted token a line, optionally named (name="token"), with
// \\, \" and \xNN escapes; # starts a comment line.
std::vector<Bytes> read_dictionary(const std::string& path) {
    std::vector<Bytes> tokens;
    if (path.empty()) return tokens;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t open_quote = line.find('"');
        const size_t close_quote = line.rfind('"');
        // A line with a single quote finds the same position from both ends and is skipped here.
        // Searching for the closing quote from the right lets a token contain escaped quotes.
        if (line.empty() || line[0] == '#' || open_quote == std::string::npos || close_quote <= open_quote)
            continue;
        Bytes token;
        for (size_t i = open_quote + 1; i < close_quote; ++i) {
            // A backslash directly before the closing quote has nothing to escape and is kept as
            // it is.
            if (line[i] != '\\' || i + 1 >= close_quote) {
                token.push_back(static_cast<uint8_t>(line[i]));
            } else if (line[i + 1] == 'x' && i + 3 < close_quote && hex_digit(line[i + 2]) >= 0 &&
                       hex_digit(line[i + 3]) >= 0) {
                // \x4A gives 4 * 16 + 10 = 74; the extra 3 and the loop's own step pass all four
                // characters.
                token.push_back(static_cast<uint8_t>(hex_digit(line[i + 2]) * 16 + hex_digit(line[i + 3])));
                i += 3;
            } else {
                // Any other escape drops the backslash and keeps the next character, so \x without
                // two hex digits becomes a plain x.
                token.push_back(static_cast<uint8_t>(line[++i]));
            }
        }
        if (!token.empty()) tokens.push_back(token);
    }
    return tokens;
}

// --- mutations ---

class Mutator {
  public:
    // Corpus and dictionary are held by reference and must outlive the Mutator.
    Mutator(uint64_t seed, const std::vector<Bytes>& corpus, const std::vector<Bytes>& dictionary,
            size_t max_len)
        : random_(seed), corpus_(corpus), dictionary_(dictionary), max_len_(max_len) {}

    // Mostly a corpus entry, sometimes the previous input again, changed one to eight times.
    Bytes next(const Bytes& previous) {
        // With a corpus, 3 draws in 10 build on the previous input, so changes can pile up over
        // several runs; the other 7 start afresh from a random entry.
        Bytes data = corpus_.empty() || below(10) < 3 ? previous : corpus_[below(corpus_.size())];
        const size_t changes = 1 + below(8);
        for (size_t i = 0; i < changes; ++i)
            change(data);
        // Cut only after all the changes, so the data may grow past max_len in between.
        if (data.size() > max_len_) data.resize(max_len_);
        return data;
    }

  private:
    // Plain modulo on the generator keeps the sequence the same with every standard library, which
    // the standard distributions do not promise. For n of 0 nothing is drawn.
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }
    uint8_t any_byte() { return static_cast<uint8_t>(random_()); }

    void change(Bytes& data) {
        static constexpr uint8_t bytes[] = {0x00, 0x01, 0x07, 0x0A, 0x20, 0x3F, 0x7F,
                                            0x80, 0xBF, 0xC0, 0xC1, 0xFE, 0xFF};
        static constexpr uint16_t words[] = {0,   1,   199, 200, 319,    320,    337,   338,
                                             349, 350, 639, 640, 0x7FFF, 0x8000, 0xFFFF};
        // The position may equal the size, which lets insertions append. The cases that overwrite
        // or erase test for it and then leave the data alone, so a change can have no effect.
        const size_t at = below(data.size() + 1);
        switch (below(10)) {
            case 0:
                if (at < data.size()) data[at] ^= static_cast<uint8_t>(1u << below(8));
                break;
            case 1:
                if (at < data.size()) data[at] = any_byte();
                break;
            case 2:
                if (at < data.size()) data[at] = bytes[below(std::size(bytes))];
                break;
            case 3:
                if (at + 1 < data.size()) {
                    const uint16_t word = words[below(std::size(words))];
                    // Stored low byte first: 320, which is 0x0140, becomes 0x40, 0x01.
                    data[at] = static_cast<uint8_t>(word);
                    data[at + 1] = static_cast<uint8_t>(word >> 8);
                }
                break;
            case 4: {
                const size_t count = 1 + below(16);
                for (size_t i = 0; i < count; ++i)
                    data.insert(data.begin() + static_cast<long>(at), any_byte());
                break;
            }
            case 5:
                if (at < data.size()) {
                    // Removes at most about a quarter: of 100 bytes, 1 to 25, but no more than 5
                    // when the position is 95. Below 8 bytes it removes one.
                    const size_t count =
                        std::min(data.size() - at, 1 + below(std::max<size_t>(data.size() / 4, 1)));
                    data.erase(data.begin() + static_cast<long>(at),
                               data.begin() + static_cast<long>(at + count));
                }
                break;
            case 6:
                if (!data.empty()) {
                    const size_t from = below(data.size());
                    const size_t count = std::min(data.size() - from, 1 + below(64));
                    // Copied out first, because a vector cannot insert a range of its own elements
                    // into itself.
                    const Bytes chunk(data.begin() + static_cast<long>(from),
                                      data.begin() + static_cast<long>(from + count));
                    data.insert(data.begin() + static_cast<long>(std::min(at, data.size())), chunk.begin(),
                                chunk.end());
                }
                break;
            case 7:
                if (!corpus_.empty()) {
                    const Bytes& other = corpus_[below(corpus_.size())];
                    const size_t from = below(other.size() + 1);
                    // Joins the head of this input to the tail of a corpus entry. An empty tail
                    // leaves just the cut.
                    data.resize(std::min(at, data.size()));
                    data.insert(data.end(), other.begin() + static_cast<long>(from), other.end());
                }
                break;
            case 8:
                if (!dictionary_.empty()) {
                    const Bytes& token = dictionary_[below(dictionary_.size())];
                    data.insert(data.begin() + static_cast<long>(at), token.begin(), token.end());
                } else if (at < data.size()) {
                    // Without a dictionary this case adds 1 to 8 instead, mirroring the default
                    // case. Both wrap around: 255 + 1 gives 0, and 3 - 5 gives 254.
                    data[at] = static_cast<uint8_t>(data[at] + 1 + below(8));
                }
                break;
            default:
                if (at < data.size()) data[at] = static_cast<uint8_t>(data[at] - 1 - below(8));
                break;
        }
    }

    std::mt19937_64 random_;
    const std::vector<Bytes>& corpus_;
    const std::vector<Bytes>& dictionary_;
    size_t max_len_;
};

// The input must stay alive until the call returns, since only its address is recorded. Clearing
// that address afterwards keeps a later failure outside the target from being blamed on this
// input.
void run_one(const Bytes& input, const std::string& name, uint64_t seed, long number) {
    std::snprintf(crash_path, sizeof crash_path, "crash-%s-%llu-%ld", name.c_str(),
                  static_cast<unsigned long long>(seed), number);
    current_input = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    current_input = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, &options)) return 2;
    const std::string name = fs::path(argv[0]).filename().string();
    const std::vector<Bytes> corpus = read_corpus(options.paths);
    const std::vector<Bytes> dictionary = read_dictionary(options.dictionary);
    keep_inputs_that_end_the_run();

    // One count runs through both loops: with 10 corpus entries, number 12 is the third mutated
    // input.
    long number = 0;
    size_t largest = 0;
    for (const Bytes& input : corpus) {
        run_one(input, name, options.seed, number++);
        largest = std::max(largest, input.size());
    }
    Mutator mutator(options.seed, corpus, dictionary, options.max_len);
    Bytes input = corpus.empty() ? Bytes{} : corpus.front();
    for (long i = 0; i < options.runs; ++i) {
        input = mutator.next(input);
        run_one(input, name, options.seed, number++);
        largest = std::max(largest, input.size());
    }
    // Reached only when no input ended the process; the target's return value is not looked at.
    std::fprintf(stderr, "fuzz driver: %ld inputs (%zu from the corpus), seed %llu, largest %zu bytes\n",
                 number, corpus.size(), static_cast<unsigned long long>(options.seed), largest);
    return 0;
}
