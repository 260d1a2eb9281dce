#pragma once
// The checked, not yet built form of a scene: a tree of object specs whose
// components already exist (detached) with their values set, plus the object
// and transform references that can only be filled once the objects exist.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "host/reflect/TypeInfo.h"

namespace host::scenefile {

using nlohmann::json;

/// `key` escaped for a JSON pointer in a message, shortened when very long.
std::string PointerKey(const std::string& key);

struct ComponentSpec {
    const reflect::ComponentInfo* info = nullptr;
    std::unique_ptr<Component> instance;
    bool enabled = true;
};

struct ObjectSpec {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool navigationStatic = false;
    Vector3 position{}, rotation{}, scale{1, 1, 1};
    std::vector<ComponentSpec> components;
    std::vector<std::unique_ptr<ObjectSpec>> children;
    ObjectSpec* parent = nullptr;
    GameObject* built = nullptr;
    std::string usedAt;  ///< of a prefab root: " (prefab used at file: /path)" for messages
};

/// A reference value waiting for the tree to be complete.
struct DeferredRef {
    void* field;
    const reflect::TypeDesc* type;
    json value;
    ObjectSpec* scope;  // prefab root for "./" paths; null for scene paths
    std::string where;  // "file: /json/path"
};

/// An object or transform reference resolved to its target object, filled at build time.
struct ObjectLink {
    void* field;
    const reflect::TypeDesc* type;
    ObjectSpec* target;
    PersistentCall* call;  // interface event target instead of a field
};

class SceneBuilder;

/// Parses objects and prefabs into specs, reporting the first error.
class SpecParser {
public:
    /// Objects one scene (with its prefabs expanded) may build at most.
    static constexpr int kMaxObjects = 100000;

    SpecParser(std::string contentRoot) : root_(std::move(contentRoot)) {}

    bool ParseObjects(const json& objects, const std::string& file, const std::string& path,
                      std::vector<std::unique_ptr<ObjectSpec>>& out);
    /// Resolves every deferred reference; component references are written at once.
    bool ResolveReferences(std::vector<std::unique_ptr<ObjectSpec>>& roots);
    const std::string& error() const { return error_; }
    std::vector<ObjectLink>& links() { return links_; }

    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }
    bool WriteValue(const json& v, const reflect::TypeDesc& t, void* addr, const std::string& file,
                    const std::string& path, ObjectSpec* scope);

private:
    /// Optional string member `key` of `obj`: absent keeps `out`; another type is an error.
    bool OptString(const json& obj, const char* key, std::string& out, const std::string& file,
                   const std::string& path);
    /// Optional "index" member: a whole number from 0.
    bool OptIndex(const json& obj, int32_t& out, const std::string& file, const std::string& path);
    bool ParseObject(const json& j, const std::string& file, const std::string& path,
                     ObjectSpec* parent, ObjectSpec* scope, std::unique_ptr<ObjectSpec>& out,
                     int depth);
    bool ParseObjectBody(const json& j, const std::string& file, const std::string& path,
                         ObjectSpec& o, ObjectSpec* scope, int depth, bool isPrefabUse);
    bool ParseComponent(const json& j, const std::string& file, const std::string& path,
                        ObjectSpec& o, ObjectSpec* scope);
    bool ApplySets(const json& sets, const std::string& file, const std::string& path,
                   ObjectSpec& root);
    bool WriteRecord(const json& v, const reflect::RecordDesc& r, void* self,
                     const std::string& file, const std::string& path, ObjectSpec* scope);
    ObjectSpec* FindPath(const std::string& path, ObjectSpec* scope,
                         std::vector<std::unique_ptr<ObjectSpec>>& roots);
    bool ResolveOne(DeferredRef& d, std::vector<std::unique_ptr<ObjectSpec>>& roots);

    std::string root_;
    std::string error_;
    int objectCount_ = 0;
    std::vector<DeferredRef> deferred_;
    std::vector<ObjectLink> links_;
};

}  // namespace host::scenefile
