#pragma once
// Type descriptions of components and settings records: their fields (name ->
// member, with a kind that the scene files, the debug views and the save
// inspector understand) and their messages (name -> operation). Each class
// describes itself once, in its own source file:
//
//   HOST_COMPONENT(GameMasterScript) {
//       t.Field("beginAt", &GameMasterScript::beginAt);
//       t.Message("NewGame", &GameMasterScript::NewGame);
//   }
//   HOST_RECORD(KeyScript) { t.Field("keyName", &KeyScript::keyName); }
//   HOST_ENUM(StoryStates, {{"None", -5}, {"PreForest", -2}, ...});
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Asset.h"
#include "host/core/Component.h"
#include "host/core/ComponentType.h"

namespace host {
class GameObject;
class Transform;
}  // namespace host

namespace host::reflect {

enum class FieldKind : int32_t {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Color,
    Rect,
    Curve,
    ObjectRef,
    TransformRef,
    ComponentRef,
    AssetRef,
    Event,
    Record,
    List
};
const char* FieldKindName(FieldKind k);

struct EnumDesc {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> values;
    /// Name of a value; null when the value has no name.
    const char* NameOf(int32_t v) const;
    std::optional<int32_t> ValueOf(std::string_view n) const;
};

struct RecordDesc;

/// How to read and write one value of a field's type, given its address.
struct TypeDesc {
    FieldKind kind = FieldKind::Int;
    const EnumDesc* enumDesc = nullptr;  // Enum
    const RecordDesc* record = nullptr;  // Record
    std::string refTypeName;             // ComponentRef / AssetRef: the referenced class
    bool (*assignComponent)(void* field,
                            Component* c) = nullptr;  // ComponentRef; false on type mismatch
    Component* (*readComponent)(const void* field) = nullptr;
    void (*assignObject)(void* field, GameObject* g) = nullptr;  // ObjectRef
    GameObject* (*readObject)(const void* field) = nullptr;
    void (*assignTransform)(void* field, Transform* t) = nullptr;  // TransformRef
    bool (*assignAsset)(void* field, Asset* a) = nullptr;  // AssetRef; false on type mismatch
    const Asset* (*readAsset)(const void* field) = nullptr;
    void (*writeEnum)(void* field, int32_t v) = nullptr;  // Enum
    int32_t (*readEnum)(const void* field) = nullptr;
    // List
    std::shared_ptr<TypeDesc> element;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t n) = nullptr;
    void* (*listAt)(void* list, size_t i) = nullptr;
};

struct FieldDesc {
    std::string name;
    TypeDesc type;
    std::function<void*(void* self)> address;
};

struct RecordDesc {
    std::string name;
    std::vector<FieldDesc> fields;
    const RecordDesc* base = nullptr;  ///< fields of a described base class come first
    /// The field of this class or of its bases; null when none has it.
    const FieldDesc* FindField(std::string_view n) const;
    /// Every field, base classes first.
    std::vector<const FieldDesc*> AllFields() const;
};

/// A registered component class: how to make one and what it has.
struct ComponentInfo {
    std::string name;
    ComponentType* type = nullptr;
    RecordDesc* fields = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*self)(Component* c) = nullptr;  ///< address that the field accessors expect
};

class Registry {
public:
    static Registry& Get();
    /// Component class by registered name (bare class name, or the full qualified name).
    const ComponentInfo* FindComponent(std::string_view name) const;
    void AddComponent(ComponentInfo info, std::string_view qualifiedName);
    std::vector<const ComponentInfo*> AllComponents() const;

private:
    std::map<std::string, ComponentInfo, std::less<>> components_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace host::reflect

#include "host/reflect/TypeOf.h"
