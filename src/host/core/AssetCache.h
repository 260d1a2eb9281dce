#pragma once
// Content loaded by path under the content folder, once per run. Facilities
// register a loader per asset class ("AnimationClip", "AudioClip", "Sprite"...);
// scene files and code ask for assets by class and relative path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Asset.h"

namespace host {

class AssetCache {
public:
    /// Makes an asset from the file at `fullPath`; null with `error` filled on failure.
    using Loader =
        std::function<std::unique_ptr<Asset>(const std::string& fullPath, std::string& error)>;

    static AssetCache& Get();

    /// The content folder (absolute or relative to the working folder).
    void SetRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }
    void RegisterLoader(std::string className, Loader loader);
    bool HasLoader(std::string_view className) const;

    /// The asset of that class at `relativePath` (loaded on first use). Paths that
    /// leave the content folder (absolute, "..", backslashes) are refused.
    Asset* Load(std::string_view className, std::string_view relativePath, std::string& error);
    template <class T>
    T* Load(std::string_view className, std::string_view relativePath, std::string& error) {
        return dynamic_cast<T*>(Load(className, relativePath, error));
    }
    /// Adds an asset made by code (tests, generated content) under a path.
    Asset* Add(std::string_view className, std::string_view relativePath, std::unique_ptr<Asset> a);
    void Clear() { assets_.clear(); }
    /// How many assets are held (they stay for the whole run once loaded).
    size_t size() const { return assets_.size(); }

    /// True when `relativePath` stays inside the content folder.
    static bool IsSafeRelativePath(std::string_view relativePath);

private:
    std::string root_ = "content";
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;  // key: class + ":" + path
};

}  // namespace host
