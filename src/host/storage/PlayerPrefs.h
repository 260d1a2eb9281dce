#pragma once
// Stored preferences: small typed values by key ("ctrlSense" -> 1.5), kept in
// "prefs.json" in the data folder. They are loaded on first use; changes stay in
// memory until Save(), which the runner also calls when the game quits.
// A damaged or unreadable prefs file is reported (LoadStatus(), Storage::Warn) and
// treated as empty, so the game starts with its defaults instead of failing.
// A key holds one type at a time; a getter of another type returns its default.
#include <string>

#include "host/storage/StorageStatus.h"

namespace host {

class PlayerPrefs {
public:
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes every key to the prefs file atomically (see File::WriteAllBytesAtomic).
    static StorageStatus Save();

    /// How loading went: Ok also when there was no file yet.
    static StorageStatus LoadStatus();

    /// The prefs file's path in the current data folder.
    static std::string FilePath();

    /// Forgets the loaded values (unsaved changes too); the next use loads again.
    /// Storage::SetDataFolder calls this.
    static void Unload();
};

}  // namespace host
