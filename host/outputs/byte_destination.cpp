#include "host/outputs/byte_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/services/plain_file.h"

namespace {
constexpr uint8_t form_feed = 0x0C;
// Bytes held back before they are written: a band of a bit image is about this.
constexpr size_t held_bytes = 4096;
}  // namespace

// A print that never ended (the game left in the middle of it) is lost like any other.
ByteDestination::~ByteDestination() {
    if (in_print_) lose(PrinterFailure::cannot_write);
    close_destination();
}

PrintDelivery ByteDestination::delivery(PrinterFailure failure) const {
    PrintDelivery d;
    d.kind = PrintDelivery::Kind::byte_file;
    d.where = path_;
    d.failure = failure;
    return d;
}

bool ByteDestination::open_for_print() {
    // A pipe nobody reads loses the print rather than keep the game waiting.
    fd_ = open_output_file(path_, OutputOpen::append);
    if (fd_ < 0) {
        lose(printer_write_failure(errno));
        return false;
    }
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
        lose(printer_write_failure(errno));
        return false;
    }
    struct stat info;
    size_before_ = fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
    return true;
}

PrintDelivery ByteDestination::write(uint8_t byte, const WaitTurn& turn) {
    if (!in_print_) {
        in_print_ = true;
        failure_ = PrinterFailure::none;
        form_feeds_ = 0;
        waited_ = {};
        held_.clear();
        open_for_print();
        if (failure_ != PrinterFailure::none) return delivery(failure_);
    }
    if (failure_ != PrinterFailure::none) return delivery(PrinterFailure::none);
    held_.push_back(byte);
    if (byte == form_feed) ++form_feeds_;
    if (held_.size() >= held_bytes && !drain(turn)) return delivery(failure_);
    return delivery(PrinterFailure::none);
}

PrintDelivery ByteDestination::end_print(const WaitTurn& turn) {
    if (!in_print_) return delivery(PrinterFailure::none);
    in_print_ = false;
    // A print lost on the way was told when it happened.
    const bool lost_before = failure_ != PrinterFailure::none;
    if (!lost_before && drain(turn)) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) failure_ = printer_write_failure(errno);
    }
    close_destination();
    PrintDelivery d = delivery(lost_before ? PrinterFailure::none : failure_);
    if (failure_ == PrinterFailure::none) d.pages = form_feeds_;
    return d;
}

// Writes what is held back, waiting for the destination only as long as the print's allowance lasts,
// and only as long as the host's turns let it.
bool ByteDestination::drain(const WaitTurn& turn) {
    size_t done = 0;
    while (done < held_.size()) {
        const ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            lose(printer_write_failure(errno));
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(print_wait - waited_);
        if (left.count() <= 0) {
            lose(PrinterFailure::stalled);
            return false;
        }
        // The host's turn counts as waiting: a window's redraws do not stretch the allowance.
        const auto start = std::chrono::steady_clock::now();
        pollfd ready{fd_, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(std::min(left, wait_slice).count()));
        const bool go_on = !turn || turn();
        waited_ += std::chrono::steady_clock::now() - start;
        if (!go_on) {
            lose(PrinterFailure::stalled);
            return false;
        }
    }
    held_.clear();
    return true;
}

void ByteDestination::lose(PrinterFailure failure) {
    if (failure_ == PrinterFailure::none) failure_ = failure;
    held_.clear();
    // What of the print reached a plain file goes again: the file is as it was before the print.
    if (fd_ >= 0 && size_before_ >= 0 && ::ftruncate(fd_, size_before_) != 0) size_before_ = -1;
}

void ByteDestination::close_destination() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
