#include "platform/services/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The descriptor back in blocking mode, or closed (-1, errno kept) when that fails.
int blocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace

int open_plain_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return blocking(fd);
}

int open_output_file(const std::string& path, OutputOpen how) {
    const int mode_flags = how == OutputOpen::append ? O_APPEND : O_TRUNC;
    // A pipe without a reader gives ENXIO here rather than a wait.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | mode_flags, 0666);
    if (fd < 0) return -1;
    return blocking(fd);
}
