#include "platform/services/guarded_mapping.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// The live mappings, read by the signal handler without a lock.
struct Slot {
    std::atomic<uintptr_t> begin{0};
    std::atomic<size_t> size{0};
    std::atomic<bool> lost{false};
    int fd = -1;  // the file's own, to see it shrink before any page of it is touched
};
constexpr size_t slot_count = 16;
Slot slots[slot_count];
std::mutex slots_taken;
struct sigaction before_us {};
std::once_flag handler_installed;

// A page of a guarded mapping whose file shrank: zero pages take the whole mapping's place, so the
// touch and every later one read zeros. Any other SIGBUS goes where it went before.
void on_bus(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const uintptr_t begin = slot.begin.load();
        const size_t size = slot.size.load();
        if (begin == 0 || at < begin || at - begin >= size) continue;
        ::mmap(reinterpret_cast<void*>(begin), size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
               0);
        slot.lost.store(true);
        return;
    }
    if ((before_us.sa_flags & SA_SIGINFO) != 0 && before_us.sa_sigaction != nullptr) {
        before_us.sa_sigaction(signal, info, context);
    } else if (before_us.sa_handler != SIG_DFL && before_us.sa_handler != SIG_IGN) {
        before_us.sa_handler(signal);
    } else {
        // The faulting access runs again and ends the program as it would have.
        ::signal(signal, SIG_DFL);
    }
}

void install_handler() {
    struct sigaction action {};
    action.sa_sigaction = on_bus;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &before_us);
}

Slot* slot_of(const void* mapping) {
    const auto begin = reinterpret_cast<uintptr_t>(mapping);
    for (Slot& slot : slots) {
        if (begin != 0 && slot.begin.load() == begin) return &slot;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const void> map_guarded(int fd, size_t size) {
    if (size == 0) return nullptr;
    std::call_once(handler_installed, install_handler);
    std::lock_guard<std::mutex> lock(slots_taken);
    Slot* free_slot = nullptr;
    for (Slot& slot : slots) {
        if (slot.begin.load() == 0) {
            free_slot = &slot;
            break;
        }
    }
    if (free_slot == nullptr) return nullptr;
    const int kept_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept_fd < 0) return nullptr;
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) {
        ::close(kept_fd);
        return nullptr;
    }
    free_slot->fd = kept_fd;
    free_slot->lost.store(false);
    free_slot->size.store(size);
    free_slot->begin.store(reinterpret_cast<uintptr_t>(mapped));
    return {mapped, [free_slot, size](const void* at) {
                std::lock_guard<std::mutex> unmapping(slots_taken);
                free_slot->begin.store(0);
                ::munmap(const_cast<void*>(at), size);
                ::close(free_slot->fd);
                free_slot->fd = -1;
            }};
}

bool mapping_lost(const void* mapping) {
    const Slot* slot = slot_of(mapping);
    if (slot == nullptr) return false;
    struct stat info;
    return slot->lost.load() || ::fstat(slot->fd, &info) != 0 ||
           static_cast<uint64_t>(info.st_size) < slot->size.load();
}
