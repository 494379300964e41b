/*
 * Lets std::istream read from a file descriptor: each time the reader uses up the block, underflow
 * refills it with another read. The stream holds the buffer, whose destructor closes the
 * descriptor.
 */
#include "host/headless/script_file.h"

#include <unistd.h>

#include <cerrno>
#include <streambuf>

namespace {

// Reads the descriptor it owns in blocks.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}
    ~DescriptorBuffer() override { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  protected:
    int_type underflow() override {
        ssize_t got;
        do {
            got = ::read(fd_, block_, sizeof block_);
        } while (got < 0 && errno == EINTR);
        // A failed read ends the stream just as the end of the file does.
        if (got <= 0) return traits_type::eof();
        setg(block_, block_, block_ + got);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    int fd_;
    char block_[4096];
};

class ScriptStream : public std::istream {
  public:
    // The base class is built before buffer_, so it starts with no buffer; rdbuf then attaches the
    // finished one and clears the error state.
    explicit ScriptStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

  private:
    DescriptorBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> script_stream(int fd) {
    return std::make_unique<ScriptStream>(fd);
}
