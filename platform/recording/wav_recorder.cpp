/*
 * Records the speaker as a 16-bit mono WAV file timed by the emulated clock. Nothing is written
 * while the signal stays the same: a speaker change or the close first renders the old signal up
 * to that moment. One global recorder holds the file, the wave and the number of samples written,
 * which is also the position on the time line. A regular file gets its real length in the header
 * at the close, whereas a stream states the largest length from the start.
 */
#include "platform/recording/wav_recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/speaker_wave.h"
#include "platform/services/plain_file.h"

namespace {

// Discards the result of fclose, so it serves only the early exits; the normal close releases the
// file and checks the result itself.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct WavRecorder {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string path;
    SpeakerWave wave{wav_sample_rate};
    // Sample 0 stands at clock 0, so a recording opened later is first filled from there.
    int64_t samples_written = 0;
    bool failed = false;    // a write failed: reported, and the rest of the recording is dropped
    bool streamed = false;  // a pipe or a device: its header cannot be gone back to
};

// The largest data size a WAV header can state, and what a streamed recording's header says.
constexpr int64_t largest_data_bytes = 0xFFFFFFFFll - 36;

std::unique_ptr<WavRecorder> recorder;

constexpr long header_bytes = 44;

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void put_u16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> wav_header(uint32_t data_bytes) {
    std::vector<uint8_t> h;
    h.reserve(header_bytes);
    put_tag(h, "RIFF");
    // The RIFF size leaves out its own eight bytes: 44 - 8 = 36 plus the data. The cap on the data
    // size keeps this sum within 32 bits.
    put_u32(h, 36 + data_bytes);
    put_tag(h, "WAVE");
    put_tag(h, "fmt ");
    put_u32(h, 16);
    put_u16(h, 1);  // PCM
    put_u16(h, 1);  // mono
    put_u32(h, wav_sample_rate);
    put_u32(h, wav_sample_rate * 2);
    put_u16(h, 2);
    put_u16(h, 16);
    put_tag(h, "data");
    put_u32(h, data_bytes);
    return h;
}

void write_failed(int error) {
    // Only the first failure is reported. The recorder must still exist here, since its path goes
    // into the message.
    if (recorder->failed) return;
    recorder->failed = true;
    std::fprintf(stderr, "tessaro: cannot write the recording \"%s\": %s\n", recorder->path.c_str(),
                 std::strerror(error));
}

int64_t sample_at(int64_t t_us) {
    // Rounds to the nearest sample. Working from the absolute time rather than adding up intervals
    // keeps rounding errors from accumulating.
    return (t_us * wav_sample_rate + 500000) / 1000000;
}

// The signal as it stands, up to (not including) sample `end`.
void record_until(int64_t end) {
    std::array<int16_t, 4096> block;
    std::array<uint8_t, 2 * 4096> bytes;
    if (recorder->failed) return;
    // An end already reached writes nothing. A gap of 10000 samples goes out as blocks of 4096,
    // 4096 and 1808.
    while (recorder->samples_written < end) {
        const auto n = static_cast<size_t>(
            std::min<int64_t>(end - recorder->samples_written, static_cast<int64_t>(block.size())));
        recorder->wave.render(block.data(), n);
        for (size_t i = 0; i < n; ++i) {
            const auto sample = static_cast<uint16_t>(block[i]);
            bytes[2 * i] = static_cast<uint8_t>(sample);
            bytes[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
        }
        // Cleared so that a failure without a code of its own does not report an older error.
        errno = 0;
        if (std::fwrite(bytes.data(), 1, 2 * n, recorder->file.get()) != 2 * n) {
            write_failed(errno);
            return;
        }
        recorder->samples_written += static_cast<int64_t>(n);
    }
}

}  // namespace

bool wav_recorder_open(const std::string& path) {
    // The previous recording ends here even if the new one then fails to open.
    wav_recorder_close();
    // A pipe nobody reads is refused rather than waited on.
    const int fd = open_output_file(path, OutputOpen::truncate);
    if (fd < 0) return false;
    // From here the stream owns the descriptor; only when fdopen fails must it be closed by hand.
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "wb"));
    if (!file) {
        ::close(fd);
        return false;
    }
    struct stat info;
    const bool streamed = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
    const std::vector<uint8_t> header = wav_header(streamed ? static_cast<uint32_t>(largest_data_bytes) : 0);
    // The global recorder is not set yet, so a failure leaves no recording active and the local
    // pointer closes the file.
    if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size()) return false;
    recorder = std::make_unique<WavRecorder>();
    recorder->file = std::move(file);
    recorder->path = path;
    recorder->streamed = streamed;
    return true;
}

bool wav_recorder_close() {
    if (!recorder) return true;
    // Writes the stretch since the last speaker change, which would otherwise be missing from the
    // end.
    record_until(sample_at(clock_us()));
    // Longer recordings than a header can state keep their samples.
    const int64_t data_bytes = std::min<int64_t>(2 * recorder->samples_written, largest_data_bytes);
    const std::vector<uint8_t> header = wav_header(static_cast<uint32_t>(data_bytes));
    errno = 0;
    if (!recorder->failed && !recorder->streamed &&
        (std::fseek(recorder->file.get(), 0, SEEK_SET) != 0 ||
         std::fwrite(header.data(), 1, header.size(), recorder->file.get()) != header.size())) {
        write_failed(errno);
    }
    errno = 0;
    // Closing flushes buffered samples, so a full disk may show only now. Releasing the pointer
    // first prevents a second close when the recorder is reset.
    if (std::fclose(recorder->file.release()) != 0) write_failed(errno);
    const bool written = !recorder->failed;
    recorder.reset();
    return written;
}

bool wav_recorder_active() {
    return recorder != nullptr;
}

void wav_recorder_speaker_changed(int64_t t_us, bool on, uint16_t divisor) {
    if (!recorder) return;
    // The old signal must be written before the new one is set, or the change would reach back to
    // the previous one. Of two changes within the same sample, only the later is recorded.
    record_until(sample_at(t_us));
    recorder->wave.set(on, divisor);
}
