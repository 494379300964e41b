#include "host/outputs/byte_destination.h"

#include <unistd.h>

#include <cerrno>

#include "platform/services/plain_file.h"

namespace {
constexpr uint8_t form_feed = 0x0C;
}

ByteDestination::~ByteDestination() {
    if (file_ != nullptr) std::fclose(file_);
}

PrintDelivery ByteDestination::write(uint8_t byte) {
    PrintDelivery delivery;
    delivery.kind = PrintDelivery::Kind::byte_file;
    delivery.where = path_;
    if (file_ == nullptr && !failed_) {
        // A pipe nobody reads loses the print rather than keep the game waiting.
        const int fd = open_output_file(path_, OutputOpen::append);
        file_ = fd < 0 ? nullptr : fdopen(fd, "ab");
        if (file_ == nullptr && fd >= 0) ::close(fd);
        if (file_ == nullptr) {
            delivery.failure = printer_write_failure(errno);
            failed_ = true;
        }
    }
    if (file_ != nullptr) std::fputc(byte, file_);
    if (byte != form_feed) return delivery;
    if (file_ != nullptr) {
        const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
        const int error = errno;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (written && closed)
            delivery.pages = 1;
        else
            delivery.failure = printer_write_failure(written ? errno : error);
    }
    failed_ = false;
    return delivery;
}
