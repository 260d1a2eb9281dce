#include "host/animation/ContentJson.h"

#include <fstream>
#include <sstream>

#include "host/core/AssetCache.h"

namespace host::content_json {

std::string RelativeToContent(const std::string& fullPath) {
    const std::string& root = AssetCache::Get().root();
    if (fullPath.size() > root.size() + 1 && fullPath.compare(0, root.size(), root) == 0 &&
        fullPath[root.size()] == '/')
        return fullPath.substr(root.size() + 1);
    return fullPath;
}

bool ReadFile(const std::string& fullPath, Json& out, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = RelativeToContent(fullPath) + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = Json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        error = RelativeToContent(fullPath) + ": not valid JSON";
        return false;
    }
    return true;
}

bool Reader::Number(const Json& j, const std::string& path, float& out) {
    if (!j.is_number()) return Fail(path, "expected a number");
    out = j.get<float>();
    return true;
}

bool Reader::Integer(const Json& j, const std::string& path, int& out) {
    if (!j.is_number_integer()) return Fail(path, "expected a whole number");
    out = j.get<int>();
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
        if (!known) return Fail(path + "/" + it.key(), "unknown member");
    }
    return true;
}

}  // namespace host::content_json
