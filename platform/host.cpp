#include "platform/host.h"

namespace {

Host* current_host = nullptr;

}  // namespace

void host_install(Host* host) {
    current_host = host;
}

Host* installed_host() {
    return current_host;
}
