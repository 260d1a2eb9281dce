#pragma once
// Base of content loaded by path (clips, sounds, sprites, materials, snapshots).
// Assets belong to the content cache and live for the whole run.
#include <string>

namespace host {

class Asset {
public:
    virtual ~Asset() = default;
    /// Path under content/ it was loaded from ("sounds/drag.json").
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    void SetIdentity(std::string path, std::string name) {
        path_ = std::move(path);
        name_ = std::move(name);
    }

private:
    std::string path_, name_;
};

}  // namespace host
