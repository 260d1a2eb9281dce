#pragma once
// The data folder: where the game keeps its save files and stored preferences.
// By default $XDG_DATA_HOME/dunmoor, else ~/.local/share/dunmoor; the runner's
// --data-dir overrides it. The folder is created the first time it is asked for.
#include <functional>
#include <string>
#include <string_view>

#include "host/storage/StorageStatus.h"

namespace host {

class Storage {
public:
    /// Receives storage problems that have no caller to return them to (a damaged
    /// prefs file found while loading lazily, a data folder that cannot be created).
    /// The host routes it to the log; without a sink such texts go to stderr.
    using WarningSink = std::function<void(std::string_view)>;
    static void SetWarningSink(WarningSink sink);
    static void Warn(std::string_view text);

    /// Overrides the data folder (empty restores the default). Stored preferences are
    /// reloaded from the new folder on their next use. Not thread-safe against
    /// concurrent file operations; call it at start-up.
    static void SetDataFolder(std::string path);

    /// The data folder, without a trailing slash; created (with parents) if missing.
    /// Save files are this path followed directly by "/DunGameInfo.dat" etc.
    static std::string PersistentDataPath();

    /// The data folder as PersistentDataPath() names it, without creating it (for tools
    /// that only look).
    static std::string DataFolder();

    /// Creates the data folder if needed and reports whether that worked.
    static StorageStatus EnsureDataFolder();

    /// The default folder from the environment, without creating anything.
    static std::string DefaultDataFolder();
};

}  // namespace host
