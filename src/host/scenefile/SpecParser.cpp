#include <cmath>

#include "host/core/AssetCache.h"
#include "host/scenefile/SceneFiles.h"
#include "host/scenefile/SceneSpec.h"

namespace host::scenefile {

namespace {

constexpr int kMaxDepth = 64;

std::string At(const std::string& file, const std::string& path) {
    return file + ": " + (path.empty() ? "/" : path);
}

std::string Escape(const std::string& key) {
    // JSON pointer escaping of a key.
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

bool NumberArray(const json& v, size_t minN, size_t maxN, float* out) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

const char* const kObjectKeys[] = {
    "name",     "tag",   "layer",      "active",   "navigationStatic", "position",
    "rotation", "scale", "components", "children", "prefab",           "set"};

}  // namespace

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
        std::string text;
        if (!ReadFile(root_ + "/" + rel, text))
            return Fail(At(file, path + "/prefab"), "prefab file '" + rel + "' not found");
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) return Fail(rel, "invalid JSON");
        if (!doc.is_object() || !doc.contains("root") || doc.size() != 1)
            return Fail(At(rel, ""), "expected {\"root\": object}");
        // The prefab's own body, scoped to its root for "./" references.
        if (!ParseObjectBody(doc["root"], rel, "/root", *out, out.get(), depth + 1, false))
            return false;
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
        const json& l = j["layer"];
        if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
            return Fail(At(file, path + "/layer"), "expected a layer number from 0 to 31");
        o.layer = l.get<int>();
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
    if (!info) return Fail(At(file, path + "/type"), "unknown component type '" + type + "'");
    if (!info->create)
        return Fail(At(file, path + "/type"), "component type '" + type + "' cannot be created");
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
        std::string rel = s.value("path", std::string{});
        ObjectSpec* target = rel.empty() ? &root : nullptr;
        if (!target) {
            std::vector<std::unique_ptr<ObjectSpec>> none;
            target = FindPath("./" + rel, &root, none);
        }
        if (!target) return Fail(At(file, p + "/path"), "no object '" + rel + "' in the prefab");
        std::string type = s["component"].is_string() ? s["component"].get<std::string>() : "";
        int index = s.value("index", 0);
        ComponentSpec* cs = nullptr;
        int seen = 0;
        for (auto& c : target->components)
            if (c.info->name == type && seen++ == index) cs = &c;
        if (!cs)
            return Fail(At(file, p + "/component"),
                        "no component " + type + " #" + std::to_string(index));
        std::string field = s["field"].is_string() ? s["field"].get<std::string>() : "";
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
            if (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
                return Fail(At(file, path), "integer out of range");
            *static_cast<int32_t*>(addr) = v.get<int32_t>();
            return true;
        case FieldKind::Float:
            if (!v.is_number() || !std::isfinite(v.get<double>())) return expected();
            *static_cast<float*>(addr) = v.get<float>();
            return true;
        case FieldKind::String:
            if (!v.is_string()) return expected();
            *static_cast<std::string*>(addr) = v.get<std::string>();
            return true;
        case FieldKind::Enum:
            if (v.is_number_integer()) {
                t.writeEnum(addr, v.get<int32_t>());
                return true;
            }
            if (v.is_string()) {
                if (auto val = t.enumDesc->ValueOf(v.get<std::string>())) {
                    t.writeEnum(addr, *val);
                    return true;
                }
                return Fail(At(file, path),
                            "unknown name '" + v.get<std::string>() + "' of " + t.enumDesc->name);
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
                keys = &v["keys"];
                std::string post = v.value("postWrap", std::string("clamp"));
                std::string pre = v.value("preWrap", std::string("clamp"));
                auto wrap = [](const std::string& s) {
                    return s == "loop"       ? WrapMode::Loop
                           : s == "pingpong" ? WrapMode::PingPong
                                             : WrapMode::Clamp;
                };
                c.preWrapMode = wrap(pre);
                c.postWrapMode = wrap(post);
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
                call.component = c.value("component", std::string{});
                if (c.contains("arg")) {
                    const json& a = c["arg"];
                    if (a.is_boolean())
                        call.arg = a.get<bool>();
                    else if (a.is_number_integer())
                        call.arg = a.get<int32_t>();
                    else if (a.is_number())
                        call.arg = a.get<float>();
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
        component = d.value.value("component", std::string{});
        index = d.value.value("index", 0);
    }
    ObjectSpec* target = FindPath(path, d.scope, roots);
    if (!target)
        return Fail(d.where, "reference '" + path + "' does not name an object of the scene");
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
    return Fail(d.where, "object '" + path + "' has no " +
                             (component.empty() ? d.type->refTypeName : component) +
                             (index ? " #" + std::to_string(index) : ""));
}

bool SpecParser::ResolveReferences(std::vector<std::unique_ptr<ObjectSpec>>& roots) {
    for (auto& d : deferred_)
        if (!ResolveOne(d, roots)) return false;
    deferred_.clear();
    return true;
}

}  // namespace host::scenefile
