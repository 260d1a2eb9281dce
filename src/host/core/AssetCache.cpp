/*
 * Hands out assets by class and relative path, loading each at its first request and keeping it
 * for later ones. Load looks for a stored asset, then checks the path, runs the class's loader and
 * passes the result to Add, which takes ownership and returns a plain pointer. A loader must be
 * registered before its class is first loaded from a file. Failures are not stored, so a repeated
 * request tries again.
 */
#include "host/core/AssetCache.h"

namespace host {

AssetCache& AssetCache::Get() {
    static AssetCache cache;
    return cache;
}

void AssetCache::RegisterLoader(std::string className, Loader loader) {
    loaders_[std::move(className)] = std::move(loader);
}

bool AssetCache::HasLoader(std::string_view className) const {
    return loaders_.find(className) != loaders_.end();
}

bool AssetCache::IsSafeRelativePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos || p.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets the loop see the empty segment after a trailing slash: for "a/" start becomes 2,
    // equal to the size, and the path is refused.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string_view seg =
            p.substr(start, end == std::string_view::npos ? p.size() - start : end - start);
        if (seg == ".." || seg == "." || seg.empty()) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

Asset* AssetCache::Load(std::string_view className, std::string_view relativePath,
                        std::string& error) {
    std::string key = std::string(className) + ":" + std::string(relativePath);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    if (!IsSafeRelativePath(relativePath)) {
        error = "asset path '" + std::string(relativePath) + "' must stay inside content/";
        return nullptr;
    }
    auto l = loaders_.find(className);
    if (l == loaders_.end()) {
        error = "no loader for assets of class " + std::string(className);
        return nullptr;
    }
    std::unique_ptr<Asset> a = l->second(root_ + "/" + std::string(relativePath), error);
    if (!a) {
        if (error.empty()) error = "could not load " + std::string(relativePath);
        return nullptr;
    }
    return Add(className, relativePath, std::move(a));
}

Asset* AssetCache::Add(std::string_view className, std::string_view relativePath,
                       std::unique_ptr<Asset> a) {
    std::string rel(relativePath);
    size_t slash = rel.rfind('/');
    std::string base = slash == std::string::npos ? rel : rel.substr(slash + 1);
    if (size_t dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    // An asset that already has a name keeps it; otherwise "sounds/drag.json" gives the name
    // "drag".
    if (a->name().empty()) a->SetIdentity(rel, base);
    Asset* raw = a.get();
    // Adding under a key in use destroys the earlier asset, and pointers to it dangle.
    assets_[std::string(className) + ":" + rel] = std::move(a);
    return raw;
}

}  // namespace host
