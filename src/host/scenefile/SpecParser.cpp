#include <cmath>
#include <limits>

#include "host/core/AssetCache.h"
#include "host/core/Text.h"
#include "host/reflect/JsonText.h"
#include "host/scenefile/SceneFiles.h"
#include "host/scenefile/SceneSpec.h"

namespace host::scenefile {

namespace {

constexpr int kMaxDepth = 64;

std::string At(const std::string& file, const std::string& path) {
    return file + ": " + (path.empty() ? "/" : path);
}

std::string Escape(const std::string& key) {
    return PointerKey(key);
}

// A whole number that fits 32 bits (JSON also has unsigned 64-bit numbers).
bool Int32Of(const json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t{INT32_MAX}) return false;
        out = static_cast<int32_t>(v.get<uint64_t>());
        return true;
    }
    if (!v.is_number_integer()) return false;
    const int64_t i = v.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return false;
    out = static_cast<int32_t>(i);
    return true;
}

// A finite number that a float holds (1e39 does not).
bool FloatOf(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool NumberArray(const json& v, size_t minN, size_t maxN, float* out) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!FloatOf(v[i], out[i])) return false;
    }
    return true;
}

const char* const kObjectKeys[] = {
    "name",     "tag",   "layer",      "active",   "navigationStatic", "position",
    "rotation", "scale", "components", "children", "prefab",           "set"};

}  // namespace

std::string PointerKey(const std::string& key) {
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

bool SpecParser::OptString(const json& obj, const char* key, std::string& out,
                           const std::string& file, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(At(file, path + "/" + key), "expected a string");
    out = it->get<std::string>();
    return true;
}

bool SpecParser::OptIndex(const json& obj, int32_t& out, const std::string& file,
                          const std::string& path) {
    auto it = obj.find("index");
    if (it == obj.end()) return true;
    if (!Int32Of(*it, out) || out < 0)
        return Fail(At(file, path + "/index"), "expected a whole number from 0");
    return true;
}

bool SpecParser::ParseObjects(const json& objects, const std::string& file, const std::string& path,
                              std::vector<std::unique_ptr<ObjectSpec>>& out) {
    if (!objects.is_array()) return Fail(At(file, path), "expected an array of objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        std::unique_ptr<ObjectSpec> o;
        if (!ParseObject(objects[i], file, path + "/" + std::to_string(i), nullptr, nullptr, o, 0))
            return false;
        out.push_back(std::move(o));
    }
    return true;
}

bool SpecParser::ParseObject(const json& j, const std::string& file, const std::string& path,
                             ObjectSpec* parent, ObjectSpec* scope,
                             std::unique_ptr<ObjectSpec>& out, int depth) {
    if (depth > kMaxDepth) return Fail(At(file, path), "objects or prefabs nested too deeply");
    if (!j.is_object()) return Fail(At(file, path), "expected an object");
    // Prefabs that use prefabs multiply: a small file could otherwise ask for more
    // objects than memory holds.
    if (++objectCount_ > kMaxObjects)
        return Fail(At(file, path), "the scene would build more than " +
                                        std::to_string(kMaxObjects) +
                                        " objects (prefabs within prefabs?)");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known |= it.key() == k;
        if (!known) return Fail(At(file, path + "/" + Escape(it.key())), "unknown object key");
    }
    out = std::make_unique<ObjectSpec>();
    out->parent = parent;
    if (j.contains("prefab")) {
        const json& p = j["prefab"];
        if (!p.is_string()) return Fail(At(file, path + "/prefab"), "expected a prefab path");
        std::string rel = p.get<std::string>();
        if (!AssetCache::IsSafeRelativePath(rel))
            return Fail(At(file, path + "/prefab"), "expected a path inside content/");
        std::string text, readError;
        if (!ReadFile(root_ + "/" + rel, text, readError))
            return Fail(At(file, path + "/prefab"),
                        "prefab file " + text::Quote(rel) + " " + readError);
        // A fault inside the prefab also names the use that brought it in.
        const std::string usedAt = " (prefab used at " + At(file, path) + ")";
        out->usedAt = usedAt;
        json doc;
        std::string parseError;
        if (!json_text::Parse(text, rel, doc, parseError)) {
            if (error_.empty()) error_ = parseError + usedAt;
            return false;
        }
        if (!doc.is_object() || !doc.contains("root") || doc.size() != 1)
            return Fail(At(rel, ""), "expected {\"root\": object}" + usedAt);
        // The prefab's own body, scoped to its root for "./" references.
        if (!ParseObjectBody(doc["root"], rel, "/root", *out, out.get(), depth + 1, false)) {
            if (error_.rfind(rel + ":", 0) == 0 &&
                error_.find(" (prefab used at ") == std::string::npos)
                error_ += usedAt;
            return false;
        }
        if (!ParseObjectBody(j, file, path, *out, scope, depth, true)) return false;
        if (j.contains("set") && !ApplySets(j["set"], file, path + "/set", *out)) return false;
        return true;
    }
    if (j.contains("set"))
        return Fail(At(file, path + "/set"), "\"set\" is only allowed on a prefab use");
    return ParseObjectBody(j, file, path, *out, scope, depth, false);
}

bool SpecParser::ParseObjectBody(const json& j, const std::string& file, const std::string& path,
                                 ObjectSpec& o, ObjectSpec* scope, int depth, bool isPrefabUse) {
    if (!j.is_object()) return Fail(At(file, path), "expected an object");
    if (!isPrefabUse && j.contains("prefab")) {
        std::unique_ptr<ObjectSpec> nested;
        return Fail(At(file, path + "/prefab"), "a prefab root cannot itself be a prefab use");
    }
    auto str = [&](const char* key, std::string& dst) {
        if (!j.contains(key)) return true;
        if (!j[key].is_string()) return Fail(At(file, path + "/" + key), "expected a string");
        dst = j[key].get<std::string>();
        return true;
    };
    auto boolean = [&](const char* key, bool& dst) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return Fail(At(file, path + "/" + key), "expected true or false");
        dst = j[key].get<bool>();
        return true;
    };
    auto vec3 = [&](const char* key, Vector3& dst) {
        if (!j.contains(key)) return true;
        float f[3];
        if (!NumberArray(j[key], 3, 3, f))
            return Fail(At(file, path + "/" + key), "expected an array of 3 numbers");
        dst = {f[0], f[1], f[2]};
        return true;
    };
    if (!str("name", o.name) || !str("tag", o.tag) || !boolean("active", o.active) ||
        !boolean("navigationStatic", o.navigationStatic) || !vec3("position", o.position) ||
        !vec3("rotation", o.rotation) || !vec3("scale", o.scale))
        return false;
    if (j.contains("layer")) {
        int32_t layer = -1;
        if (!Int32Of(j["layer"], layer) || layer < 0 || layer > 31)
            return Fail(At(file, path + "/layer"), "expected a layer number from 0 to 31");
        o.layer = layer;
    }
    if (j.contains("components")) {
        const json& cs = j["components"];
        if (!cs.is_array())
            return Fail(At(file, path + "/components"), "expected an array of components");
        for (size_t i = 0; i < cs.size(); ++i)
            if (!ParseComponent(cs[i], file, path + "/components/" + std::to_string(i), o, scope))
                return false;
    }
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array())
            return Fail(At(file, path + "/children"), "expected an array of objects");
        for (size_t i = 0; i < ch.size(); ++i) {
            std::unique_ptr<ObjectSpec> c;
            if (!ParseObject(ch[i], file, path + "/children/" + std::to_string(i), &o, scope, c,
                             depth + 1))
                return false;
            o.children.push_back(std::move(c));
        }
    }
    return true;
}

bool SpecParser::ParseComponent(const json& j, const std::string& file, const std::string& path,
                                ObjectSpec& o, ObjectSpec* scope) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return Fail(At(file, path), "expected a component {\"type\": name, fields...}");
    std::string type = j["type"].get<std::string>();
    const reflect::ComponentInfo* info = reflect::Registry::Get().FindComponent(type);
    if (!info) return Fail(At(file, path + "/type"), "unknown component type " + text::Quote(type));
    if (!info->create)
        return Fail(At(file, path + "/type"),
                    "component type " + text::Quote(type) + " cannot be created");
    ComponentSpec entry;
    entry.info = info;
    entry.instance = info->create();
    void* self = info->self(entry.instance.get());
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string fpath = path + "/" + Escape(key);
        if (key == "type") continue;
        if (key == "enabled") {
            if (!it->is_boolean()) return Fail(At(file, fpath), "expected true or false");
            entry.enabled = it->get<bool>();
            continue;
        }
        const reflect::FieldDesc* f = info->fields->FindField(key);
        if (!f) return Fail(At(file, fpath), "unknown field of " + type);
        if (!WriteValue(*it, f->type, f->address(self), file, fpath, scope)) return false;
    }
    o.components.push_back(std::move(entry));
    return true;
}

bool SpecParser::ApplySets(const json& sets, const std::string& file, const std::string& path,
                           ObjectSpec& root) {
    if (!sets.is_array())
        return Fail(At(file, path), "expected an array of {path, component, field, value}");
    for (size_t i = 0; i < sets.size(); ++i) {
        const json& s = sets[i];
        std::string p = path + "/" + std::to_string(i);
        if (!s.is_object() || !s.contains("component") || !s.contains("field") ||
            !s.contains("value"))
            return Fail(At(file, p),
                        "expected {\"path\", \"component\", \"index\", \"field\", \"value\"}");
        std::string rel, type, field;
        int32_t index = 0;
        if (!OptString(s, "path", rel, file, p) || !OptString(s, "component", type, file, p) ||
            !OptString(s, "field", field, file, p) || !OptIndex(s, index, file, p))
            return false;
        ObjectSpec* target = rel.empty() ? &root : nullptr;
        if (!target) {
            std::vector<std::unique_ptr<ObjectSpec>> none;
            target = FindPath("./" + rel, &root, none);
        }
        if (!target)
            return Fail(At(file, p + "/path"), "no object " + text::Quote(rel) + " in the prefab");
        ComponentSpec* cs = nullptr;
        int seen = 0;
        for (auto& c : target->components)
            if (c.info->name == type && seen++ == index) cs = &c;
        if (!cs)
            return Fail(At(file, p + "/component"),
                        "no component " + text::Quote(type) + " #" + std::to_string(index));
        // "enabled" is the component's switch, as in an object's own component list.
        if (field == "enabled") {
            if (!s["value"].is_boolean())
                return Fail(At(file, p + "/value"), "expected true or false");
            cs->enabled = s["value"].get<bool>();
            continue;
        }
        const reflect::FieldDesc* f = cs->info->fields->FindField(field);
        if (!f) return Fail(At(file, p + "/field"), "unknown field of " + type);
        if (!WriteValue(s["value"], f->type, f->address(cs->info->self(cs->instance.get())), file,
                        p + "/value", nullptr))
            return false;
    }
    return true;
}

bool SpecParser::WriteRecord(const json& v, const reflect::RecordDesc& r, void* self,
                             const std::string& file, const std::string& path, ObjectSpec* scope) {
    if (!v.is_object()) return Fail(At(file, path), "expected an object of fields of " + r.name);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const reflect::FieldDesc* f = r.FindField(it.key());
        std::string fpath = path + "/" + Escape(it.key());
        if (!f) return Fail(At(file, fpath), "unknown field of " + r.name);
        if (!WriteValue(*it, f->type, f->address(self), file, fpath, scope)) return false;
    }
    return true;
}

bool SpecParser::WriteValue(const json& v, const reflect::TypeDesc& t, void* addr,
                            const std::string& file, const std::string& path, ObjectSpec* scope) {
    using reflect::FieldKind;
    auto expected = [&]() {
        return Fail(At(file, path), std::string("expected ") + reflect::FieldKindName(t.kind));
    };
    float f[4] = {0, 0, 0, 1};
    switch (t.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return expected();
            *static_cast<bool*>(addr) = v.get<bool>();
            return true;
        case FieldKind::Int:
            if (!v.is_number_integer()) return expected();
            if (!Int32Of(v, *static_cast<int32_t*>(addr)))
                return Fail(At(file, path),
                            "expected a whole number from -2147483648 to 2147483647");
            return true;
        case FieldKind::Float:
            if (!v.is_number()) return expected();
            if (!FloatOf(v, *static_cast<float*>(addr)))
                return Fail(At(file, path), "expected a number from -3.4e38 to 3.4e38");
            return true;
        case FieldKind::String:
            if (!v.is_string()) return expected();
            *static_cast<std::string*>(addr) = v.get<std::string>();
            return true;
        case FieldKind::Enum:
            if (v.is_number_integer()) {
                int32_t n = 0;
                if (!Int32Of(v, n)) return Fail(At(file, path), "enumeration value out of range");
                t.writeEnum(addr, n);
                return true;
            }
            if (v.is_string()) {
                if (auto val = t.enumDesc->ValueOf(v.get<std::string>())) {
                    t.writeEnum(addr, *val);
                    return true;
                }
                return Fail(At(file, path), "unknown name " + text::Quote(v.get<std::string>()) +
                                                " of " + t.enumDesc->name);
            }
            return expected();
        case FieldKind::Vector2:
            if (!NumberArray(v, 2, 2, f)) return expected();
            *static_cast<Vector2*>(addr) = {f[0], f[1]};
            return true;
        case FieldKind::Vector3:
            if (!NumberArray(v, 3, 3, f)) return expected();
            *static_cast<Vector3*>(addr) = {f[0], f[1], f[2]};
            return true;
        case FieldKind::Color:
            if (!NumberArray(v, 3, 4, f)) return expected();
            *static_cast<Color*>(addr) = {f[0], f[1], f[2], f[3]};
            return true;
        case FieldKind::Rect:
            if (!NumberArray(v, 4, 4, f)) return expected();
            *static_cast<Rect*>(addr) = {f[0], f[1], f[2], f[3]};
            return true;
        case FieldKind::Curve: {
            const json* keys = &v;
            AnimationCurve c;
            if (v.is_object()) {
                if (!v.contains("keys")) return expected();
                for (auto it = v.begin(); it != v.end(); ++it)
                    if (it.key() != "keys" && it.key() != "preWrap" && it.key() != "postWrap")
                        return Fail(At(file, path + "/" + Escape(it.key())),
                                    "unknown key of a curve (keys, preWrap, postWrap)");
                keys = &v["keys"];
                std::string post = "clamp", pre = "clamp";
                if (!OptString(v, "postWrap", post, file, path) ||
                    !OptString(v, "preWrap", pre, file, path))
                    return false;
                auto wrap = [&](const std::string& s, const char* key, WrapMode& out) {
                    if (s == "loop")
                        out = WrapMode::Loop;
                    else if (s == "pingpong")
                        out = WrapMode::PingPong;
                    else if (s == "clamp")
                        out = WrapMode::Clamp;
                    else
                        return Fail(At(file, path + "/" + key),
                                    "expected \"clamp\", \"loop\" or \"pingpong\"");
                    return true;
                };
                if (!wrap(pre, "preWrap", c.preWrapMode) || !wrap(post, "postWrap", c.postWrapMode))
                    return false;
            }
            if (!keys->is_array()) return expected();
            for (size_t i = 0; i < keys->size(); ++i) {
                float k[4] = {0, 0, 0, 0};
                if (!NumberArray((*keys)[i], 2, 4, k))
                    return Fail(At(file, path + "/" + std::to_string(i)),
                                "expected [time, value, inTangent, outTangent]");
                c.AddKey(Keyframe(k[0], k[1], k[2], k[3]));
            }
            *static_cast<AnimationCurve*>(addr) = std::move(c);
            return true;
        }
        case FieldKind::AssetRef: {
            if (v.is_null()) return t.assignAsset(addr, nullptr);
            if (!v.is_string()) return expected();
            std::string err;
            Asset* a = AssetCache::Get().Load(t.refTypeName, v.get<std::string>(), err);
            if (!a) return Fail(At(file, path), err);
            if (!t.assignAsset(addr, a))
                return Fail(At(file, path), "asset is not a " + t.refTypeName);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
            if (v.is_null()) return true;
            if (!v.is_string() && !v.is_object()) return expected();
            deferred_.push_back({addr, &t, v, scope, At(file, path)});
            return true;
        case FieldKind::Event: {
            if (!v.is_array()) return expected();
            auto& ev = *static_cast<InterfaceEvent*>(addr);
            ev.calls.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                const json& c = v[i];
                std::string p = path + "/" + std::to_string(i);
                const bool byTag =
                    c.is_object() && c.contains("targetTag") && c["targetTag"].is_string();
                if (!c.is_object() || (!c.contains("target") && !byTag) || !c.contains("message") ||
                    !c["message"].is_string())
                    return Fail(
                        At(file, p),
                        "expected {\"target\": path or \"targetTag\": tag, \"message\": name, "
                        "\"component\", \"arg\"}");
                PersistentCall& call = ev.calls[i];
                call.message = c["message"].get<std::string>();
                if (!OptString(c, "component", call.component, file, p)) return false;
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (it.key() != "target" && it.key() != "targetTag" && it.key() != "message" &&
                        it.key() != "component" && it.key() != "arg")
                        return Fail(At(file, p + "/" + Escape(it.key())),
                                    "unknown key of an event call");
                if (c.contains("arg")) {
                    const json& a = c["arg"];
                    int32_t n = 0;
                    float f1 = 0;
                    if (a.is_boolean())
                        call.arg = a.get<bool>();
                    else if (a.is_number_integer() && Int32Of(a, n))
                        call.arg = n;
                    else if (a.is_number() && !a.is_number_integer() && FloatOf(a, f1))
                        call.arg = f1;
                    else if (a.is_number())
                        return Fail(At(file, p + "/arg"), "number out of range");
                    else if (a.is_string())
                        call.arg = a.get<std::string>();
                    else
                        return Fail(At(file, p + "/arg"), "expected a bool, number or string");
                }
                if (byTag)
                    call.targetTag = c["targetTag"].get<std::string>();
                else
                    deferred_.push_back(
                        {&call, nullptr, c["target"], scope, At(file, p + "/target")});
            }
            return true;
        }
        case FieldKind::Record: return WriteRecord(v, *t.record, addr, file, path, scope);
        case FieldKind::List: {
            if (!v.is_array()) return expected();
            t.listResize(addr, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                if (!WriteValue(v[i], *t.element, t.listAt(addr, i), file,
                                path + "/" + std::to_string(i), scope))
                    return false;
            return true;
        }
    }
    return expected();
}

ObjectSpec* SpecParser::FindPath(const std::string& path, ObjectSpec* scope,
                                 std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    auto child = [](ObjectSpec* o, std::string_view name) -> ObjectSpec* {
        for (auto& c : o->children)
            if (c->name == name) return c.get();
        return nullptr;
    };
    std::string_view rest = path;
    ObjectSpec* cur = nullptr;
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
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    while (cur && !rest.empty()) {
        size_t slash = rest.find('/');
        cur = child(cur, rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return cur;
}

bool SpecParser::ResolveOne(DeferredRef& d, std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    std::string path;
    std::string component;
    int index = 0;
    if (d.value.is_string()) {
        path = d.value.get<std::string>();
    } else {
        if (!d.value.contains("path") || !d.value["path"].is_string())
            return Fail(d.where, "expected {\"path\": ..., \"component\": ..., \"index\": ...}");
        path = d.value["path"].get<std::string>();
        for (auto it = d.value.begin(); it != d.value.end(); ++it)
            if (it.key() != "path" && it.key() != "component" && it.key() != "index")
                return Fail(d.where + "/" + Escape(it.key()), "unknown key of a reference");
        if (d.value.contains("component") && !d.value["component"].is_string())
            return Fail(d.where + "/component", "expected a component type name");
        if (d.value.contains("component")) component = d.value["component"].get<std::string>();
        if (d.value.contains("index") && (!Int32Of(d.value["index"], index) || index < 0))
            return Fail(d.where + "/index", "expected a whole number from 0");
    }
    ObjectSpec* target = FindPath(path, d.scope, roots);
    if (!target)
        return Fail(d.where,
                    "reference " + text::Quote(path) + " does not name an object of the scene");
    if (!d.type) {  // interface event call target
        links_.push_back({nullptr, nullptr, target, static_cast<PersistentCall*>(d.field)});
        return true;
    }
    if (d.type->kind != reflect::FieldKind::ComponentRef) {
        links_.push_back({d.field, d.type, target, nullptr});
        return true;
    }
    int seen = 0;
    for (auto& c : target->components) {
        if (!component.empty() && c.info->name != component) continue;
        if (d.type->assignComponent(d.field, c.instance.get())) {
            if (seen++ == index) return true;
        }
    }
    d.type->assignComponent(d.field, nullptr);
    return Fail(d.where, "object " + text::Quote(path) + " has no " +
                             (component.empty() ? d.type->refTypeName : text::Quote(component)) +
                             (index ? " #" + std::to_string(index) : ""));
}

bool SpecParser::ResolveReferences(std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    for (auto& d : deferred_)
        if (!ResolveOne(d, roots)) {
            if (d.scope && error_.find(" (prefab used at ") == std::string::npos)
                error_ += d.scope->usedAt;
            return false;
        }
    deferred_.clear();
    return true;
}

}  // namespace host::scenefile
