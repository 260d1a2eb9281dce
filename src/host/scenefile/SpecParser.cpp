/*
 * Parses scene and prefab JSON into ObjectSpec trees whose components exist but are not attached.
 * ParseObject sends a plain object to ParseObjectBody and a prefab use to ParsePrefabUse, which
 * layers the prefab, the use's own keys and its "set" list onto one spec. References wait in
 * deferred_ until ResolveReferences sees the complete tree; component references are then written
 * directly, while the others become links for build time. Parsing stops at the first fault, and
 * Fail keeps that message.
 */
#include "host/core/AssetCache.h"
#include "host/core/Text.h"
#include "host/scenefile/JsonNumbers.h"
#include "host/scenefile/SceneFiles.h"
#include "host/scenefile/SceneSpec.h"

namespace host::scenefile {

namespace {

// Children and prefab uses share this depth, so a prefab that contains itself ends in an error
// instead of endless recursion. Each such round adds two levels, one for the prefab body and one
// for the child: starting at depth 0, the use at depth 64 still passes and the one at 66 is
// refused.
constexpr int kMaxDepth = 64;

// Keep this in step with the slots in ParseObjectBody: a key listed here but not read there would
// be accepted and silently ignored.
const char* const kObjectKeys[] = {
    "name",     "tag",   "layer",      "active",   "navigationStatic", "position",
    "rotation", "scale", "components", "children", "prefab",           "set"};

}  // namespace

// Escapes a slash so that a key stays one step of the pointer: "a/b" becomes "a~1b". The cut
// counts bytes and may split a multi-byte character, so SafeUtf8 runs last, on the shortened text.
std::string PointerKey(std::string_view key) {
    constexpr std::size_t kMax = 64;
    std::string out;
    for (char c : key.substr(0, kMax)) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    if (key.size() > kMax) out += "...";
    return text::SafeUtf8(out);
}

// Writes the parents first by recursion, so the steps come out from root to leaf: base "/objects",
// then index 3, then key "name" give "/objects/3/name". The root adds no slash of its own, as its
// base already has one or is empty.
void ValuePath::Append(std::string& out) const {
    if (parent_) parent_->Append(out);
    switch (kind_) {
        case Kind::Root: out += literal_; break;
        case Kind::Literal: out += '/', out += literal_; break;
        case Kind::Member: out += '/', out += PointerKey(key_.AsString()); break;
        case Kind::Index: out += '/', out += std::to_string(index_); break;
    }
}

std::string ValuePath::Pointer() const {
    std::string out;
    Append(out);
    return out;
}

std::string ValuePath::At() const {
    const std::string p = Pointer();
    return *file_ + ": " + (p.empty() ? "/" : p);
}

bool SpecParser::OptString(JsonValue obj, const char* key, std::string& out,
                           const ValuePath& path) {
    JsonValue v = obj.find(key);
    if (!v.valid()) return true;
    if (!v.is_string()) return Fail(path.Key(key), "expected a string");
    out = v.AsString();
    return true;
}

bool SpecParser::OptIndex(JsonValue obj, int32_t& out, const ValuePath& path) {
    JsonValue v = obj.find("index");
    if (!v.valid()) return true;
    if (!Int32Of(v, out) || out < 0)
        return Fail(path.Key("index"), "expected a whole number from 0");
    return true;
}

bool SpecParser::ParseObjects(JsonValue objects, const ValuePath& path,
                              std::vector<std::unique_ptr<ObjectSpec>>& out) {
    if (!objects.is_array()) return Fail(path, "expected an array of objects");
    out.reserve(out.size() + objects.size());
    std::size_t i = 0;
    for (JsonValue o : objects) {
        std::unique_ptr<ObjectSpec> parsed;
        // Null parent and null scope: references inside a scene root are paths from the scene's
        // roots, not "./" paths.
        if (!ParseObject(o, path.Index(i++), nullptr, nullptr, parsed, 0)) return false;
        out.push_back(std::move(parsed));
    }
    return true;
}

bool SpecParser::ParseObject(JsonValue j, const ValuePath& path, ObjectSpec* parent,
                             ObjectSpec* scope, std::unique_ptr<ObjectSpec>& out, int depth) {
    if (depth > kMaxDepth) return Fail(path, "objects or prefabs nested too deeply");
    if (!j.is_object()) return Fail(path, "expected an object");
    // Prefabs that use prefabs multiply: a small file could otherwise ask for more
    // objects than memory holds.
    if (++objectCount_ > kMaxObjects)
        return Fail(path, "the scene would build more than " + std::to_string(kMaxObjects) +
                              " objects (prefabs within prefabs?)");
    // A misspelled key such as "postion" is an error; otherwise the object would quietly keep its
    // default position.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || it.keyValue().Equals(k);
        if (!known) return Fail(path.Key(it.keyValue()), "unknown object key");
    }
    // Created before its contents are parsed, because children keep a pointer to it as their
    // parent and references may keep it as their scope. The unique_ptr keeps that address stable
    // when the spec is later moved into a list.
    out = std::make_unique<ObjectSpec>();
    out->parent = parent;
    if (j.contains("prefab")) return ParsePrefabUse(j, path, *out, scope, depth);
    if (j.contains("set")) return Fail(path.Key("set"), "\"set\" is only allowed on a prefab use");
    return ParseObjectBody(j, path, *out, scope, depth, false);
}

// The cache key is the path as written. Entries stay in the map for the parser's lifetime, because
// deferred references hold values of the scanned text, and the returned pointer survives later
// insertions since the map holds unique_ptrs.
const SpecParser::PrefabText* SpecParser::Prefab(const std::string& rel, const ValuePath& usePath,
                                                 const std::string& usedAt) {
    if (auto it = prefabs_.find(rel); it != prefabs_.end()) return it->second.get();
    auto p = std::make_unique<PrefabText>();
    std::string readError;
    if (!ReadFile(root_ + "/" + rel, p->text, readError)) {
        Fail(usePath.Key("prefab"), "prefab file " + text::Quote(rel) + " " + readError);
        return nullptr;
    }
    std::string parseError;
    if (!p->scan.Scan(p->text, rel, parseError)) {
        // The scan's message already names the prefab file, so it is stored directly; Fail would
        // put a second location in front.
        if (error_.empty()) error_ = parseError + usedAt;
        return nullptr;
    }
    return prefabs_.emplace(rel, std::move(p)).first->second.get();
}

// Fills `o` in layers, where the later one wins: the prefab's body, the use's own keys, then
// "set". A prefab with layer 3 and name "Enemy", used with "name": "Boss", gives an object named
// "Boss" on layer 3. Components and children of the use are added after the prefab's instead of
// replacing them.
bool SpecParser::ParsePrefabUse(JsonValue j, const ValuePath& path, ObjectSpec& o,
                                ObjectSpec* scope, int depth) {
    JsonValue p = j["prefab"];
    if (!p.is_string()) return Fail(path.Key("prefab"), "expected a prefab path");
    std::string rel = p.AsString();
    if (!AssetCache::IsSafeRelativePath(rel))
        return Fail(path.Key("prefab"), "expected a path inside content/");
    // A fault inside the prefab also names the use that brought it in.
    o.usedAt = " (prefab used at " + path.At() + ")";
    const PrefabText* prefab = Prefab(rel, path, o.usedAt);
    if (!prefab) return false;
    JsonValue doc = prefab->scan.root();
    if (!doc.is_object() || !doc.contains("root") || doc.size() != 1)
        return Fail(ValuePath(rel, ""), "expected {\"root\": object}" + o.usedAt);
    // The prefab's own body, scoped to its root for "./" references.
    if (!ParseObjectBody(doc["root"], ValuePath(rel, "/root"), o, &o, depth + 1, false)) {
        // Only faults located in this prefab's own file get the suffix. A prefab nested in itself
        // would match at several levels, so the marker test keeps the innermost use and adds
        // nothing more.
        if (error_.rfind(rel + ":", 0) == 0 &&
            error_.find(" (prefab used at ") == std::string::npos)
            error_ += o.usedAt;
        return false;
    }
    // These keys belong to the using file, so they take its scope and depth. The final `true`
    // allows the "prefab" key, which is refused in a prefab's root.
    if (!ParseObjectBody(j, path, o, scope, depth, true)) return false;
    if (JsonValue sets = j.find("set"); sets.valid() && !ApplySets(sets, path.Key("set"), o))
        return false;
    return true;
}

// A member that is absent leaves `o` untouched. That is what lets the second call for a prefab use
// act as an override of the first.
bool SpecParser::ParseObjectBody(JsonValue j, const ValuePath& path, ObjectSpec& o,
                                 ObjectSpec* scope, int depth, bool isPrefabUse) {
    if (!j.is_object()) return Fail(path, "expected an object");
    // Only the root is barred: its children go through ParseObject and may be prefab uses
    // themselves.
    if (!isPrefabUse && j.contains("prefab"))
        return Fail(path.Key("prefab"), "a prefab root cannot itself be a prefab use");
    // One pass over the members; the checks then run in a fixed order, whatever the
    // order of the keys in the file, so the first fault reported is always the same.
    JsonValue name, tag, active, navStatic, position, rotation, scale, layer, components, children;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const JsonValue k = it.keyValue();
        JsonValue* slot = k.Equals("name")               ? &name
                          : k.Equals("tag")              ? &tag
                          : k.Equals("active")           ? &active
                          : k.Equals("navigationStatic") ? &navStatic
                          : k.Equals("position")         ? &position
                          : k.Equals("rotation")         ? &rotation
                          : k.Equals("scale")            ? &scale
                          : k.Equals("layer")            ? &layer
                          : k.Equals("components")       ? &components
                          : k.Equals("children")         ? &children
                                                         : nullptr;
        if (slot) *slot = it.value();  // of a key written twice the last, as always
    }
    auto str = [&](JsonValue v, const char* key, std::string& dst) {
        if (!v.valid()) return true;
        if (!v.is_string()) return Fail(path.Key(key), "expected a string");
        dst = v.AsString();
        return true;
    };
    auto boolean = [&](JsonValue v, const char* key, bool& dst) {
        if (!v.valid()) return true;
        if (!v.is_boolean()) return Fail(path.Key(key), "expected true or false");
        dst = v.AsBool();
        return true;
    };
    auto vec3 = [&](JsonValue v, const char* key, Vector3& dst) {
        if (!v.valid()) return true;
        float f[3];
        if (!NumberArray(v, 3, 3, f)) return Fail(path.Key(key), "expected an array of 3 numbers");
        dst = {f[0], f[1], f[2]};
        return true;
    };
    if (!str(name, "name", o.name) || !str(tag, "tag", o.tag) ||
        !boolean(active, "active", o.active) ||
        !boolean(navStatic, "navigationStatic", o.navigationStatic) ||
        !vec3(position, "position", o.position) || !vec3(rotation, "rotation", o.rotation) ||
        !vec3(scale, "scale", o.scale))
        return false;
    if (layer.valid()) {
        int32_t n = -1;
        if (!Int32Of(layer, n) || n < 0 || n > 31)
            return Fail(path.Key("layer"), "expected a layer number from 0 to 31");
        o.layer = n;
    }
    if (components.valid()) {
        if (!components.is_array())
            return Fail(path.Key("components"), "expected an array of components");
        // Kept as a named variable because each path made by Index points back to it.
        const ValuePath cp = path.Key("components");
        o.components.reserve(o.components.size() + components.size());
        std::size_t i = 0;
        for (JsonValue c : components)
            if (!ParseComponent(c, cp.Index(i++), o, scope)) return false;
    }
    if (children.valid()) {
        if (!children.is_array()) return Fail(path.Key("children"), "expected an array of objects");
        const ValuePath cp = path.Key("children");
        o.children.reserve(o.children.size() + children.size());
        std::size_t i = 0;
        for (JsonValue ch : children) {
            std::unique_ptr<ObjectSpec> c;
            // Children inherit the scope unchanged, so "./" deep inside a prefab still starts at
            // the prefab's root, not at the child's parent.
            if (!ParseObject(ch, cp.Index(i++), &o, scope, c, depth + 1)) return false;
            o.children.push_back(std::move(c));
        }
    }
    return true;
}

// Creates the component first and writes the fields straight into it. `entry` owns it, so an early
// return destroys the half-filled instance, and the object gets it only once every field has
// passed.
bool SpecParser::ParseComponent(JsonValue j, const ValuePath& path, ObjectSpec& o,
                                ObjectSpec* scope) {
    JsonValue typeValue = j.is_object() ? j.find("type") : JsonValue{};
    if (!typeValue.valid() || !typeValue.is_string())
        return Fail(path, "expected a component {\"type\": name, fields...}");
    // `type` may be a view into this buffer, so the buffer has to live as long as the view is
    // used.
    std::string typeBuffer;
    const std::string_view type = typeValue.AsView(typeBuffer);
    const reflect::ComponentInfo* info = reflect::Registry::Get().FindComponent(type);
    if (!info) return Fail(path.Key("type"), "unknown component type " + text::Quote(type));
    if (!info->create)
        return Fail(path.Key("type"), "component type " + text::Quote(type) + " cannot be created");
    ComponentSpec entry;
    entry.info = info;
    entry.instance = info->create();
    void* self = info->self(entry.instance.get());
    // members_ is a stack shared with nested records: this component's entries start at `first`,
    // and whatever a nested read pushes must be popped again before the loop goes on.
    const std::size_t first = CollectMembers(j, *info->fields, true);
    for (std::size_t m = first; m < members_.size(); ++m) {
        // A copy, not a reference: reading a nested record in WriteValue can grow members_ and
        // move its storage.
        const Member mem = members_[m];
        const ValuePath fpath = path.Key(mem.key);
        bool ok = true;
        if (mem.kind == Member::Kind::Enabled) {
            // The comma expression yields true after the assignment, so "enabled": false is not
            // mistaken for a failure.
            ok = mem.value.is_boolean() ? (entry.enabled = mem.value.AsBool(), true)
                                        : Fail(fpath, "expected true or false");
        } else if (mem.kind == Member::Kind::Unknown) {
            ok = Fail(fpath, "unknown field of " + std::string(type));
        } else {
            ok = WriteValue(mem.value, mem.field->type, mem.field->address(self), fpath, scope);
        }
        if (!ok) {
            members_.resize(first);
            return false;
        }
    }
    members_.resize(first);
    o.components.push_back(std::move(entry));
    return true;
}

// Matches each key to a field before anything is written, so repeated keys can be merged. {"a": 1,
// "b": 2, "a": 3} yields a = 3 first, then b = 2. The caller must shrink members_ back to the
// returned index.
std::size_t SpecParser::CollectMembers(JsonValue j, const reflect::RecordDesc& r,
                                       bool isComponent) {
    const std::size_t first = members_.size();
    std::string buffer;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string_view key = it.keyValue().AsView(buffer);
        Member m{Member::Kind::Field, nullptr, it.keyValue(), it.value()};
        if (isComponent && key == "type") continue;
        // Tested before the field lookup, so in a component this key is the switch even if a field
        // has the same name; in a plain record it is looked up like any other key.
        if (isComponent && key == "enabled")
            m.kind = Member::Kind::Enabled;
        else if (!(m.field = r.FindField(key)))
            m.kind = Member::Kind::Unknown;
        // A key written twice keeps its first place and its last value.
        bool repeated = false;
        // Unknown keys are not merged, since the first one makes the read fail anyway. Two
        // "enabled" entries do match, as both have a null field.
        if (m.kind != Member::Kind::Unknown)
            for (std::size_t k = first; k < members_.size() && !repeated; ++k)
                if (members_[k].kind == m.kind && members_[k].field == m.field) {
                    members_[k].value = m.value;
                    repeated = true;
                }
        if (!repeated) members_.push_back(m);
    }
    return first;
}

// Entries run in array order, so a later one overrides an earlier one for the same field. They run
// after the use's own body, so they can also reach children and components that the use added.
bool SpecParser::ApplySets(JsonValue sets, const ValuePath& path, ObjectSpec& root) {
    if (!sets.is_array()) return Fail(path, "expected an array of {path, component, field, value}");
    std::size_t i = 0;
    for (JsonValue s : sets) {
        const ValuePath p = path.Index(i++);
        if (!s.is_object() || !s.contains("component") || !s.contains("field") ||
            !s.contains("value"))
            return Fail(p, "expected {\"path\", \"component\", \"index\", \"field\", \"value\"}");
        std::string rel, type, field;
        int32_t index = 0;
        if (!OptString(s, "path", rel, p) || !OptString(s, "component", type, p) ||
            !OptString(s, "field", field, p) || !OptIndex(s, index, p))
            return false;
        ObjectSpec* target = rel.empty() ? &root : nullptr;
        if (!target) {
            // The "./" prefix makes FindPath start at the given scope, so the list of roots is not
            // searched and may be empty.
            std::vector<std::unique_ptr<ObjectSpec>> none;
            target = FindPath("./" + rel, &root, none);
        }
        if (!target) return Fail(p.Key("path"), "no object " + text::Quote(rel) + " in the prefab");
        ComponentSpec* cs = nullptr;
        int seen = 0;
        // The index counts only components of the named type: with Camera, Light, Camera, index 1
        // picks the third entry. `seen` goes up only when the name matches.
        for (auto& c : target->components)
            if (c.info->name == type && seen++ == index) cs = &c;
        if (!cs)
            return Fail(p.Key("component"),
                        "no component " + text::Quote(type) + " #" + std::to_string(index));
        // "enabled" is the component's switch, as in an object's own component list.
        if (field == "enabled") {
            if (!s["value"].is_boolean()) return Fail(p.Key("value"), "expected true or false");
            cs->enabled = s["value"].AsBool();
            continue;
        }
        const reflect::FieldDesc* f = cs->info->fields->FindField(field);
        if (!f) return Fail(p.Key("field"), "unknown field of " + type);
        // With a null scope, a reference given as a "set" value is a path from the scene's roots.
        if (!WriteValue(s["value"], f->type, f->address(cs->info->self(cs->instance.get())),
                        p.Key("value"), nullptr))
            return false;
    }
    return true;
}

// Walks one name per step. "Player/Head/Cam" finds the root "Player", leaves "Head/Cam", then
// takes child "Head" and child "Cam". Among siblings with the same name the first is taken. Null
// means that some step had no match.
ObjectSpec* SpecParser::FindPath(const std::string& path, ObjectSpec* scope,
                                 std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    auto child = [](ObjectSpec* o, std::string_view name) -> ObjectSpec* {
        for (auto& c : o->children)
            if (c->name == name) return c.get();
        return nullptr;
    };
    std::string_view rest = path;
    ObjectSpec* cur = nullptr;
    // Outside a prefab the scope is null, so "." finds nothing there and the caller reports the
    // reference.
    if (rest == ".") return scope;
    if (rest.rfind("./", 0) == 0) {
        if (!scope) return nullptr;
        cur = scope;
        rest.remove_prefix(2);
    } else {
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (auto& r : roots)
            if (r->name == first) {
                cur = r.get();
                break;
            }
        // With no slash left the rest is empty, so the loop below does not run and the root itself
        // is the result. A trailing slash, as in "Player/", ends the same way.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    while (cur && !rest.empty()) {
        size_t slash = rest.find('/');
        cur = child(cur, rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return cur;
}

// Accepts a plain path or an object with "path" and optional "component" and "index". The target
// is looked up by path first, then the kind of field decides whether it can be written now or has
// to wait for the build.
bool SpecParser::ResolveOne(DeferredRef& d, std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    std::string path;
    std::string component;
    int index = 0;
    if (d.value.is_string()) {
        path = d.value.AsString();
    } else {
        const JsonValue p = d.value["path"];
        if (!p.valid() || !p.is_string())
            return Fail(d.where, "expected {\"path\": ..., \"component\": ..., \"index\": ...}");
        path = p.AsString();
        for (auto it = d.value.begin(); it != d.value.end(); ++it) {
            const JsonValue k = it.keyValue();
            if (!k.Equals("path") && !k.Equals("component") && !k.Equals("index"))
                return Fail(d.where + "/" + PointerKey(k.AsString()), "unknown key of a reference");
        }
        const JsonValue c = d.value.find("component");
        if (c.valid() && !c.is_string())
            return Fail(d.where + "/component", "expected a component type name");
        if (c.valid()) component = c.AsString();
        const JsonValue i = d.value.find("index");
        if (i.valid() && (!Int32Of(i, index) || index < 0))
            return Fail(d.where + "/index", "expected a whole number from 0");
    }
    ObjectSpec* target = FindPath(path, d.scope, roots);
    if (!target)
        return Fail(d.where,
                    "reference " + text::Quote(path) + " does not name an object of the scene");
    // A null type marks an event call, whose `field` is really the PersistentCall to fill.
    if (!d.type) {  // interface event call target
        links_.push_back({nullptr, nullptr, target, static_cast<PersistentCall*>(d.field)});
        return true;
    }
    // The game object and its transform do not exist yet, so these become links. Component
    // instances do exist already, so they are assigned below.
    if (d.type->kind != reflect::FieldKind::ComponentRef) {
        links_.push_back({d.field, d.type, target, nullptr});
        return true;
    }
    int seen = 0;
    for (auto& c : target->components) {
        if (!component.empty() && c.info->name != component) continue;
        // assignComponent both tests the fit and writes the field, so a match before the wanted
        // index is written too and then overwritten. For index 1, the first match sets the field,
        // and the second replaces it and returns.
        if (d.type->assignComponent(d.field, c.instance.get())) {
            if (seen++ == index) return true;
        }
    }
    // Clears what an earlier match left behind when there are fewer matches than the index asks
    // for, such as index 2 on an object with two.
    d.type->assignComponent(d.field, nullptr);
    return Fail(d.where, "object " + text::Quote(path) + " has no " +
                             (component.empty() ? d.type->refTypeName : text::Quote(component)) +
                             (index ? " #" + std::to_string(index) : ""));
}

bool SpecParser::ResolveReferences(std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    // Resolves in the order of reading. If a field was deferred twice, the later reference is
    // assigned or linked last and so wins.
    for (auto& d : deferred_)
        if (!ResolveOne(d, roots)) {
            // A reference written inside a prefab is reported at its place in the prefab file, so
            // the use recorded on the scope is added to show which instance failed.
            if (d.scope && error_.find(" (prefab used at ") == std::string::npos)
                error_ += d.scope->usedAt;
            return false;
        }
    // The links that remain hold no JSON values, so the scanned texts are not needed for them
    // after this.
    deferred_.clear();
    return true;
}

}  // namespace host::scenefile
