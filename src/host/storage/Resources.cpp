/*
 * Turns resource names into paths under one content root, which a mutex guards. NormaliseName
 * works on the text alone and refuses a name that could climb out; ResolvePath puts the root
 * before the result, and Exists then asks the disk, following links, whether the file really lies
 * below the root. FindWithExtensions tries its candidates through Exists.
 */
#include "host/storage/Resources.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace host {
namespace {

struct ResourceState {
    std::mutex mutex;
    std::string root = "content";
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

StorageStatus Refuse(std::string_view name, std::string_view why) {
    return StorageStatus::Fail(
        StorageError::InvalidArgument,
        "resource name '" + std::string(name) + "' refused: " + std::string(why));
}

bool IsDrivePrefix(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' &&
           ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// True when `inner` is `outer` or lies below it; both canonical.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Compares whole path components: "/content2/a" starts with the text "/content" but is not
    // inside it.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

void Resources::SetContentRoot(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::lock_guard lock(State().mutex);
    State().root = std::move(folder);
}

std::string Resources::ContentRoot() {
    std::lock_guard lock(State().mutex);
    return State().root;
}

StorageResult<std::string> Resources::NormaliseName(std::string_view relative) {
    if (relative.empty()) return Refuse(relative, "empty");
    // The name is left out of the message, so that no NUL gets into it.
    if (relative.find('\0') != std::string_view::npos) return Refuse("(contains NUL)", "NUL byte");
    if (relative.find('\\') != std::string_view::npos) return Refuse(relative, "backslash");
    if (relative.front() == '/') return Refuse(relative, "absolute path");
    if (IsDrivePrefix(relative)) return Refuse(relative, "drive prefix");
    std::string out;
    std::size_t start = 0;
    // The <= lets the empty segment after a trailing slash through, which is then dropped:
    // "a//b/./c/" gives "a/b/c".
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view segment = relative.substr(start, end - start);
        // Refused even where the path would stay inside, as in "a/../b".
        if (segment == "..") return Refuse(relative, "'..' segment");
        if (!segment.empty() && segment != ".") {
            if (!out.empty()) out += '/';
            out += segment;
        }
        start = end + 1;
    }
    if (out.empty()) return Refuse(relative, "names no file");
    return out;
}

StorageResult<std::string> Resources::ResolvePath(std::string_view relative) {
    auto name = NormaliseName(relative);
    if (!name) return name.status();
    return ContentRoot() + "/" + *name;
}

bool Resources::Exists(std::string_view relative) {
    const auto path = ResolvePath(relative);
    if (!path) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return false;
    // Both sides are resolved, since the root may itself be reached through a link; canonical
    // fails on a path that does not exist, and that counts as absent.
    const auto root = std::filesystem::canonical(ContentRoot(), ec);
    if (ec) return false;
    const auto target = std::filesystem::canonical(*path, ec);
    return !ec && IsInside(target, root);
}

StorageResult<std::string> Resources::FindWithExtensions(
    std::string_view relative, std::initializer_list<std::string_view> extensions) {
    auto name = NormaliseName(relative);
    if (!name) return name.status();
    for (std::string_view ext : extensions) {
        // The first extension wins when several files exist. It is added to the normalised name,
        // so "pics/" with ".png" looks for "pics.png".
        const std::string candidate = *name + std::string(ext);
        if (Exists(candidate)) return ContentRoot() + "/" + candidate;
    }
    return StorageStatus::Fail(StorageError::NotFound,
                               "no resource '" + *name + "' under " + ContentRoot());
}

}  // namespace host
