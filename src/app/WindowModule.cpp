/*
 * Opens a window through a function looked up in the desktop module. Each call first asks whether
 * there is a display; the module is then loaded at most once, and the function or the load error
 * is kept in statics for later calls.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. For
    // /opt/game/app the folder is /opt/game; on failure it is the current one.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    const std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<host::desktop::Window> OpenDesktopWindow(
    host::Engine& engine, const host::desktop::WindowOptions& options, std::string& why) {
    why = host::desktop::WhyNoDisplay();
    if (!why.empty()) return nullptr;
    // Loaded once and never unloaded: the sound and window libraries keep threads and
    // handlers of their own for the rest of the process.
    static host::desktop::OpenWindowFn open = nullptr;
    static std::string loadError;
    // Either value being set means the load was tried, so a failure is not retried.
    if (!open && loadError.empty()) {
        const std::string path = ExecutableFolder() + "/" + host::desktop::kModuleFile;
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            open = reinterpret_cast<host::desktop::OpenWindowFn>(
                ::dlsym(module, host::desktop::kOpenWindowSymbol));
            if (!open) loadError = path + " has no " + host::desktop::kOpenWindowSymbol;
        } else {
            const char* e = ::dlerror();
            loadError = std::string("the desktop backend cannot be loaded: ") + (e ? e : path);
        }
    }
    if (!open) {
        why = loadError;
        return nullptr;
    }
    return std::unique_ptr<host::desktop::Window>(open(engine, options, why));
}
