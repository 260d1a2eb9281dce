#pragma once
// Reading of small JSON content files (clips, controllers) with errors that name
// the file and the JSON path: "clips/door.json: /events/2/time: expected a number".
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/math/Color.h"

namespace host::content_json {

using Json = nlohmann::json;

/// The path under the content folder for messages ("clips/door.json").
std::string RelativeToContent(const std::string& fullPath);

/// Reads and parses the file; false with `error` filled when it cannot.
bool ReadFile(const std::string& fullPath, Json& out, std::string& error);

/// Collects the first error of a load; every reader returns false once it is set.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    bool Fail(std::string_view path, std::string_view what) {
        if (error_.empty()) error_ = file_ + ": " + std::string(path) + ": " + std::string(what);
        return false;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    bool Number(const Json& j, const std::string& path, float& out);
    bool Integer(const Json& j, const std::string& path, int& out);
    bool Boolean(const Json& j, const std::string& path, bool& out);
    bool String(const Json& j, const std::string& path, std::string& out);
    /// A colour written [r, g, b] or [r, g, b, a]; alpha 1 when left out.
    bool Colour(const Json& j, const std::string& path, Color& out);
    /// Optional member: absent leaves `out` alone; present must have the right kind.
    bool OptNumber(const Json& obj, const std::string& path, const char* key, float& out);
    bool OptString(const Json& obj, const std::string& path, const char* key, std::string& out);
    bool OptBoolean(const Json& obj, const std::string& path, const char* key, bool& out);
    bool Object(const Json& j, const std::string& path);
    bool Array(const Json& j, const std::string& path);
    /// Refuses members other than `allowed` (typos in content are errors).
    bool OnlyKeys(const Json& obj, const std::string& path,
                  std::initializer_list<std::string_view> allowed);

private:
    std::string file_;
    std::string error_;
};

}  // namespace host::content_json
