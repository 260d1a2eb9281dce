/*
 * Holds the chosen data folder and the warning sink behind one mutex and builds the default folder
 * from the environment. PersistentDataPath creates the folder, warns if that fails and returns the
 * path regardless; DataFolder only names it. The mutex is released before the sink or PlayerPrefs
 * is called.
 */
#include "host/storage/Storage.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>

#include "host/storage/PlayerPrefs.h"

namespace host {
namespace {

struct StorageState {
    std::mutex mutex;
    std::string folder;  // empty: use the default
    Storage::WarningSink sink;
};

StorageState& State() {
    static StorageState state;
    return state;
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A base folder to append "/name" to: "/" becomes "" so the result has no double slash.
std::string Base(std::string path) {
    path = StripTrailingSlashes(std::move(path));
    if (path == "/") path.clear();
    return path;
}

}  // namespace

void Storage::SetWarningSink(WarningSink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Storage::Warn(std::string_view text) {
    WarningSink sink;
    {
        std::lock_guard lock(State().mutex);
        // Copied so that it runs without the lock; the sink may then call Storage itself, and
        // SetWarningSink can replace it meanwhile.
        sink = State().sink;
    }
    if (sink) {
        sink(text);
    } else {
        std::cerr << "storage: " << text << '\n';
    }
}

std::string Storage::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg != nullptr && xdg[0] == '/') return Base(xdg) + "/dunmoor";
    const char* home = std::getenv("HOME");
    std::string base = (home != nullptr && home[0] != '\0') ? home : ".";
    return Base(base) + "/.local/share/dunmoor";
}

void Storage::SetDataFolder(std::string path) {
    {
        std::lock_guard lock(State().mutex);
        State().folder = StripTrailingSlashes(std::move(path));
    }
    // Called outside the lock, because PlayerPrefs takes its own mutex first and then this one
    // while loading; the opposite order here could deadlock.
    PlayerPrefs::Unload();
}

std::string Storage::DataFolder() {
    std::lock_guard lock(State().mutex);
    // DefaultDataFolder takes no lock, so it can be called with the mutex held.
    return State().folder.empty() ? DefaultDataFolder() : State().folder;
}

StorageStatus Storage::EnsureDataFolder() {
    const std::string folder = DataFolder();
    std::error_code ec;
    // An existing folder is no error here, so repeated calls are fine; the check below confirms
    // that the path is a folder.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        return StorageStatus::Fail(StorageError::Io, "cannot create the data folder " + folder +
                                                         ": " +
                                                         (ec ? ec.message() : "not a folder"));
    }
    return StorageStatus::Ok();
}

std::string Storage::PersistentDataPath() {
    if (StorageStatus status = EnsureDataFolder(); !status) Warn(status.message());
    return DataFolder();
}

}  // namespace host
