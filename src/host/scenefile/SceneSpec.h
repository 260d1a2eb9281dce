#pragma once
// The checked, not yet built form of a scene: a tree of object specs whose
// components already exist (detached) with their values set, plus the object
// and transform references that can only be filled once the objects exist.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "host/reflect/JsonScan.h"
#include "host/reflect/TypeInfo.h"

namespace host::scenefile {

using json_text::JsonValue;

/// `key` escaped for a JSON pointer in a message, shortened when very long.
std::string PointerKey(std::string_view key);

/// Where a value sits: its file and JSON pointer, spelled out only when a message needs
/// them (a load of many objects builds no path strings). A child refers to its parent:
/// it must not outlive it.
class ValuePath {
public:
    /// The root `base` ("/objects", "" for the whole file) of `file`.
    ValuePath(const std::string& file, const char* base) : file_(&file), literal_(base) {}
    ValuePath Key(const char* key) const {
        ValuePath p(*this, Kind::Literal);
        p.literal_ = key;
        return p;
    }
    /// The member whose key is the string value `key`.
    ValuePath Key(JsonValue key) const {
        ValuePath p(*this, Kind::Member);
        p.key_ = key;
        return p;
    }
    ValuePath Index(std::size_t i) const {
        ValuePath p(*this, Kind::Index);
        p.index_ = i;
        return p;
    }
    const std::string& file() const { return *file_; }
    /// The JSON pointer ("/objects/3/name"; "" at the root).
    std::string Pointer() const;
    /// "file: /objects/3/name" ("file: /" at the root).
    std::string At() const;

private:
    enum class Kind : uint8_t { Root, Literal, Member, Index };
    ValuePath(const ValuePath& parent, Kind kind)
        : file_(parent.file_), parent_(&parent), kind_(kind) {}
    void Append(std::string& out) const;

    const std::string* file_;
    const ValuePath* parent_ = nullptr;
    const char* literal_ = nullptr;
    JsonValue key_;
    std::size_t index_ = 0;
    Kind kind_ = Kind::Root;
};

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
    JsonValue value;    // in a text the parser keeps until references are resolved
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

    bool ParseObjects(JsonValue objects, const ValuePath& path,
                      std::vector<std::unique_ptr<ObjectSpec>>& out);
    /// Resolves every deferred reference; component references are written at once.
    bool ResolveReferences(std::vector<std::unique_ptr<ObjectSpec>>& roots);
    const std::string& error() const { return error_; }
    std::vector<ObjectLink>& links() { return links_; }

    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }
    bool Fail(const ValuePath& where, const std::string& what) {
        return error_.empty() ? Fail(where.At(), what) : false;
    }
    bool WriteValue(JsonValue v, const reflect::TypeDesc& t, void* addr, const ValuePath& path,
                    ObjectSpec* scope);

private:
    /// A prefab file read and scanned once per scene, however often it is used.
    struct PrefabText {
        std::string text;
        json_text::JsonScan scan;
    };

    /// A member of a component or record being read, in the order of the file.
    struct Member {
        enum class Kind : uint8_t { Field, Enabled, Unknown } kind;
        const reflect::FieldDesc* field;
        JsonValue key, value;
    };
    /// Appends the members of `j` (fields of `r`; for a component also "enabled", without
    /// "type") to members_ and returns where they start.
    std::size_t CollectMembers(JsonValue j, const reflect::RecordDesc& r, bool isComponent);

    /// Optional string member `key` of `obj`: absent keeps `out`; another type is an error.
    bool OptString(JsonValue obj, const char* key, std::string& out, const ValuePath& path);
    /// Optional "index" member: a whole number from 0.
    bool OptIndex(JsonValue obj, int32_t& out, const ValuePath& path);
    bool ParseObject(JsonValue j, const ValuePath& path, ObjectSpec* parent, ObjectSpec* scope,
                     std::unique_ptr<ObjectSpec>& out, int depth);
    bool ParsePrefabUse(JsonValue j, const ValuePath& path, ObjectSpec& o, ObjectSpec* scope,
                        int depth);
    /// The scanned prefab `rel`, read on its first use; null after a failure.
    const PrefabText* Prefab(const std::string& rel, const ValuePath& usePath,
                             const std::string& usedAt);
    bool ParseObjectBody(JsonValue j, const ValuePath& path, ObjectSpec& o, ObjectSpec* scope,
                         int depth, bool isPrefabUse);
    bool ParseComponent(JsonValue j, const ValuePath& path, ObjectSpec& o, ObjectSpec* scope);
    bool ApplySets(JsonValue sets, const ValuePath& path, ObjectSpec& root);
    bool WriteRecord(JsonValue v, const reflect::RecordDesc& r, void* self, const ValuePath& path,
                     ObjectSpec* scope);
    bool WriteCurve(JsonValue v, const reflect::TypeDesc& t, void* addr, const ValuePath& path);
    bool WriteEvent(JsonValue v, const reflect::TypeDesc& t, void* addr, const ValuePath& path,
                    ObjectSpec* scope);
    ObjectSpec* FindPath(const std::string& path, ObjectSpec* scope,
                         std::vector<std::unique_ptr<ObjectSpec>>& roots);
    bool ResolveOne(DeferredRef& d, std::vector<std::unique_ptr<ObjectSpec>>& roots);

    std::string root_;
    std::string error_;
    int objectCount_ = 0;
    std::vector<DeferredRef> deferred_;
    std::vector<ObjectLink> links_;
    std::map<std::string, std::unique_ptr<PrefabText>, std::less<>> prefabs_;
    std::vector<Member> members_;  // a stack: records read while a component is read
};

}  // namespace host::scenefile
