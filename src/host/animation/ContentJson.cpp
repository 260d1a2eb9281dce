/*
 * Turns a JSON content file into typed values and words each failure so that it names the file and
 * the spot inside it. ReadFile parses the text; a Reader then checks one value at a time and sends
 * each mismatch through Fail, which keeps the first message only. Object has to pass before the
 * Opt readers or OnlyKeys look into a value.
 */
#include "host/animation/ContentJson.h"

#include <climits>
#include <cmath>
#include <limits>

#include "host/core/AssetCache.h"
#include "host/core/FileText.h"
#include "host/core/Text.h"
#include "host/reflect/JsonText.h"

namespace host::content_json {

std::string RelativeToContent(const std::string& fullPath) {
    const std::string& root = AssetCache::Get().root();
    if (fullPath.size() > root.size() + 1 && fullPath.compare(0, root.size(), root) == 0 &&
        fullPath[root.size()] == '/')
        return fullPath.substr(root.size() + 1);
    return fullPath;
}

bool ReadFile(const std::string& fullPath, Json& out, std::string& error) {
    const std::string name = text::SafeUtf8(RelativeToContent(fullPath));
    std::string bytes, why;
    if (!ReadRegularFile(fullPath, bytes, why)) {
        error = name + ": cannot be read: " + why;
        return false;
    }
    return json_text::Parse(bytes, name, out, error);
}

bool Reader::Colour(const Json& j, const std::string& path, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return Fail(path, "expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1 and stays so for three elements. Gathering into v first leaves out
    // untouched when a later element fails.
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
        if (!Number(j[i], path + "/" + std::to_string(i), v[i])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool Reader::Number(const Json& j, const std::string& path, float& out) {
    if (!j.is_number()) return Fail(path, "expected a number");
    const double d = j.get<double>();
    // The negated test also refuses NaN, for which this comparison is false. Past this range, as
    // with 1e39, the cast to float below would be undefined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        return Fail(path, "expected a number from -3.4e38 to 3.4e38");
    out = static_cast<float>(d);
    return true;
}

bool Reader::Integer(const Json& j, const std::string& path, int& out) {
    if (!j.is_number_integer()) return Fail(path, "expected a whole number");
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would turn
    // into -1 and pass.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= uint64_t{INT32_MAX}
                          : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    if (!fits) return Fail(path, "expected a whole number from -2147483648 to 2147483647");
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

bool Reader::Boolean(const Json& j, const std::string& path, bool& out) {
    if (!j.is_boolean()) return Fail(path, "expected true or false");
    out = j.get<bool>();
    return true;
}

bool Reader::String(const Json& j, const std::string& path, std::string& out) {
    if (!j.is_string()) return Fail(path, "expected a text");
    out = j.get<std::string>();
    return true;
}

bool Reader::OptNumber(const Json& obj, const std::string& path, const char* key, float& out) {
    // On a value that is not an object, find gives end() as well, so it would pass as an absent
    // member; check with Object first.
    auto it = obj.find(key);
    return it == obj.end() || Number(*it, path + "/" + key, out);
}

bool Reader::OptString(const Json& obj, const std::string& path, const char* key,
                       std::string& out) {
    auto it = obj.find(key);
    return it == obj.end() || String(*it, path + "/" + key, out);
}

bool Reader::OptBoolean(const Json& obj, const std::string& path, const char* key, bool& out) {
    auto it = obj.find(key);
    return it == obj.end() || Boolean(*it, path + "/" + key, out);
}

bool Reader::Object(const Json& j, const std::string& path) {
    return j.is_object() || Fail(path.empty() ? "/" : path, "expected an object");
}

bool Reader::Array(const Json& j, const std::string& path) {
    return j.is_array() || Fail(path, "expected a list");
}

bool Reader::OnlyKeys(const Json& obj, const std::string& path,
                      std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        // The key is cut to 64 bytes before SafeUtf8, so a character split by the cut goes through
        // it as well.
        if (!known)
            return Fail(path + "/" + text::SafeUtf8(it.key().substr(0, 64)), "unknown member");
    }
    return true;
}

}  // namespace host::content_json
