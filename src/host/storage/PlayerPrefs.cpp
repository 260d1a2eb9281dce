/*
 * Keeps typed preferences in one process-wide map, filled from a JSON file on first use and
 * written back by Save. Methods that use the map lock the mutex and call EnsureLoaded first; Set,
 * DeleteKey and DeleteAll mark changes as dirty, and Save writes only then. The JSON has one
 * object per type, so a value returns with the type it was stored as. Files are read and written
 * under the mutex, so a warning sink or File observer called from here must not use PlayerPrefs,
 * as std::mutex cannot be locked twice by one thread.
 */
#include "host/storage/PlayerPrefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "host/storage/File.h"
#include "host/storage/Storage.h"

namespace host {
namespace {

using Value = std::variant<float, int, std::string>;

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;  // changed since loaded or saved
    std::map<std::string, Value, std::less<>> values;
    StorageStatus loadStatus;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// JSON has no NaN or infinities; they are kept as these names.
nlohmann::json FloatToJson(float v) {
    // The library writes a non-finite number as null, which ParseInto would reject as a bad value,
    // and all stored values would be dropped with it.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

bool FloatFromJson(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

StorageStatus Damaged(const std::string& path, const std::string& why) {
    return StorageStatus::Fail(
        StorageError::Format,
        "stored preferences " + path + " are damaged (" + why + "); starting with none");
}

// On failure `values` may already hold the entries read before the bad one; EnsureLoaded clears
// them. Unknown sections are ignored, and a key found in two sections keeps the later one, so a
// string replaces a float.
StorageStatus ParseInto(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        std::map<std::string, Value, std::less<>>& values) {
    const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Damaged(path, "not a JSON object");
    for (const char* section : {"floats", "ints", "strings"}) {
        const auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) return Damaged(path, std::string(section) + " is not an object");
        for (const auto& [key, j] : it->items()) {
            float f = 0;
            // The first letter tells the sections apart. Integers are checked for range before
            // narrowing: 3000000000 is above 2147483647 and refused. The unsigned check comes
            // first because 18446744073709551615 would turn into -1 as int64_t and pass.
            if (section[0] == 'f' && FloatFromJson(j, f)) {
                values[key] = f;
            } else if (section[0] == 'i' && j.is_number_integer() &&
                       !(j.is_number_unsigned() &&
                         j.get<std::uint64_t>() > std::uint64_t{INT64_MAX}) &&
                       j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                       j.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
                values[key] = j.get<int>();
            } else if (section[0] == 's' && j.is_string()) {
                values[key] = j.get<std::string>();
            } else {
                return Damaged(path, "bad value for '" + key + "' in " + section);
            }
        }
    }
    return StorageStatus::Ok();
}

// Caller holds the mutex.
void EnsureLoaded(PrefsState& s) {
    if (s.loaded) return;
    // Set before reading, so a failed load is not repeated, with its warning, on each later call;
    // Unload allows another try.
    s.loaded = true;
    s.values.clear();
    s.loadStatus = StorageStatus::Ok();
    const std::string path = PlayerPrefs::FilePath();
    File::RemoveStaleTemporaries(path);  // left by a run killed while it stored them
    auto bytes = File::ReadAllBytes(path, 1u << 20);
    if (!bytes) {
        // A missing file is the normal first run and stays Ok; another failure leaves the map
        // empty and is warned about below.
        if (bytes.status().error() != StorageError::NotFound) s.loadStatus = bytes.status();
    } else {
        s.loadStatus = ParseInto(path, *bytes, s.values);
        if (!s.loadStatus) s.values.clear();
    }
    if (!s.loadStatus) Storage::Warn(s.loadStatus.message());
}

template <class T>
T Get(const std::string& key, T defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // get_if gives null when the key holds another type, e.g. GetFloat on a key set by SetInt;
    // HasKey still says true for it.
    const T* v = std::get_if<T>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

void Set(const std::string& key, Value value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    s.values[key] = std::move(value);
    s.dirty = true;
}

}  // namespace

float PlayerPrefs::GetFloat(const std::string& key, float d) {
    return Get<float>(key, d);
}
void PlayerPrefs::SetFloat(const std::string& key, float v) {
    Set(key, v);
}
int PlayerPrefs::GetInt(const std::string& key, int d) {
    return Get<int>(key, d);
}
void PlayerPrefs::SetInt(const std::string& key, int v) {
    Set(key, v);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return Get<std::string>(key, d);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
    Set(key, v);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // The |= keeps an earlier unsaved change marked when this key was not there.
    s.dirty |= s.values.erase(key) > 0;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    s.values.clear();
    // Marked even when the map was already empty, so that after a damaged load Save still replaces
    // the file with empty sections.
    s.dirty = true;
}

StorageStatus PlayerPrefs::Save() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Nothing changed: the file (or its absence) already says what memory holds.
    if (!s.dirty) return StorageStatus::Ok();
    nlohmann::json doc = {{"floats", nlohmann::json::object()},
                          {"ints", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (const auto& [key, value] : s.values) {
        if (const float* f = std::get_if<float>(&value))
            doc["floats"][key] = FloatToJson(*f);
        else if (const int* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    // Keys come from game code; replace rather than throw on text that is not UTF-8.
    const std::string text =
        doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // PersistentDataPath, called by FilePath, would only warn about a folder it cannot create;
    // checking here returns the reason to the caller.
    if (StorageStatus folder = Storage::EnsureDataFolder(); !folder) return folder;
    StorageStatus written = File::WriteAllBytesAtomic(
        FilePath(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // After a failed write the changes stay marked, so a later Save tries again. The lock is still
    // held, so no Set can come between the copy and this line and lose its mark.
    if (written) s.dirty = false;
    return written;
}

StorageStatus PlayerPrefs::LoadStatus() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.loadStatus;
}

std::string PlayerPrefs::FilePath() {
    return Storage::PersistentDataPath() + "/prefs.json";
}

// Values and dirty mark go together, so a Save after a change of folder does not carry the old
// folder's values into the new one.
void PlayerPrefs::Unload() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
    s.loadStatus = StorageStatus::Ok();
}

}  // namespace host
