/*
 * Finds the window module by the running executable's own path, loads it and has its entry build
 * the host. The first candidate that exists decides the outcome. If it fails to load or lacks the
 * entry, the search stops there with a message.
 */
#include "host/module/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> module_candidates() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // With no candidates, the caller reports the module as not installed.
    if (ec || program.empty()) return {};
    const fs::path dir = program.parent_path();
    // If the program is in /a/bin and the relative part is ../lib, the second candidate becomes
    // /a/lib/tessaro-window.so.
    return {dir / window_module_file,
            (dir / TESSARO_WINDOW_MODULE_FROM_PROGRAM / window_module_file).lexically_normal()};
}

}  // namespace

std::unique_ptr<Host> open_window_host(const DesktopOptions& options, WindowPlacement* placement,
                                       const OutputDestinations& destinations, const WindowTitle* title,
                                       std::string* error) {
    for (const fs::path& candidate : module_candidates()) {
        std::error_code ec;
        if (!fs::exists(candidate, ec)) continue;
        // Kept loaded for the rest of the run: the host's code lives there.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = dlerror();
            *error = why != nullptr ? why : "the window module cannot be loaded";
            return nullptr;
        }
        auto open = reinterpret_cast<OpenWindowFn>(dlsym(module, window_module_entry));
        if (open == nullptr) {
            *error = candidate.string() + " is not a window module of this program";
            return nullptr;
        }
        return std::unique_ptr<Host>(open(&options, placement, error, &destinations, title));
    }
    *error = std::string{"the window module "} + window_module_file + " is not installed";
    return nullptr;
}
