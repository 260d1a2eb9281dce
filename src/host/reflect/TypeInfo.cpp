/*
 * Answers lookups on the type descriptions: enumeration names and values, fields along a chain of
 * base records, and component classes by name. The registry is filled through
 * RegisterComponentInfo as components register themselves, and the lookups then hand out pointers
 * into the stored descriptions, so those must not be changed while a pointer is in use.
 */
#include "host/reflect/TypeInfo.h"

namespace host::reflect {

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "a boolean";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Enum: return "an enumeration name or number";
        case FieldKind::Vector2: return "an array of 2 numbers";
        case FieldKind::Vector3: return "an array of 3 numbers";
        case FieldKind::Color: return "an array of 3 or 4 numbers (r, g, b, a)";
        case FieldKind::Rect: return "an array of 4 numbers (x, y, width, height)";
        case FieldKind::Curve:
            return "a curve (array of [time, value, inTangent, outTangent] keys)";
        case FieldKind::ObjectRef: return "an object path";
        case FieldKind::TransformRef: return "an object path";
        case FieldKind::ComponentRef:
            return "an object path, or {\"path\", \"component\", \"index\"}";
        case FieldKind::AssetRef: return "an asset path under content/";
        case FieldKind::Event: return "an array of {\"target\", \"message\"} calls";
        case FieldKind::Record: return "an object of fields";
        case FieldKind::List: return "an array";
    }
    // Reached only by a number outside the enumerators; every listed kind returns above.
    return "a value";
}

// When two names share a value, the first one listed wins.
const char* EnumDesc::NameOf(int32_t v) const {
    for (auto& e : values)
        if (e.second == v) return e.first.c_str();
    return nullptr;
}

std::optional<int32_t> EnumDesc::ValueOf(std::string_view n) const {
    for (auto& e : values)
        if (e.first == n) return e.second;
    return std::nullopt;
}

// Searches the class itself before its bases, so a field hides a base field of the same name.
const FieldDesc* RecordDesc::FindField(std::string_view n) const {
    for (const RecordDesc* r = this; r; r = r->base)
        for (auto& f : r->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// The recursion puts the root class first. A hidden base field stays in the list, unlike in
// FindField.
std::vector<const FieldDesc*> RecordDesc::AllFields() const {
    std::vector<const FieldDesc*> out;
    if (base) out = base->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

Registry& Registry::Get() {
    // Built on the first call, so registrations that run during static initialization find it
    // ready whatever the order of the source files.
    static Registry r;
    return r;
}

const ComponentInfo* Registry::FindComponent(std::string_view name) const {
    if (auto it = components_.find(name); it != components_.end()) return &it->second;
    // An alias leads to a bare name that AddComponent has stored, so the recursion ends after one
    // step.
    if (auto a = aliases_.find(name); a != aliases_.end()) return FindComponent(a->second);
    return nullptr;
}

void Registry::AddComponent(ComponentInfo info, std::string_view qualifiedName) {
    // Copied because info is moved from below while the name is still needed as the key.
    std::string name = info.name;
    if (qualifiedName != name) aliases_[std::string(qualifiedName)] = name;
    components_[name] = std::move(info);
}

std::vector<const ComponentInfo*> Registry::AllComponents() const {
    std::vector<const ComponentInfo*> out;
    for (auto& [k, v] : components_) out.push_back(&v);
    return out;
}

void RegisterComponentInfo(ComponentInfo info, std::string_view qualifiedName) {
    Registry::Get().AddComponent(std::move(info), qualifiedName);
}

}  // namespace host::reflect
