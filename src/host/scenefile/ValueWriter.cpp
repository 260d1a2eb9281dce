// Field values of scene files: each kind of field checked and written in place.
#include "host/core/AssetCache.h"
#include "host/core/Text.h"
#include "host/scenefile/JsonNumbers.h"
#include "host/scenefile/SceneSpec.h"

namespace host::scenefile {

// CollectMembers puts the members of v on members_, which nested records share as a stack, and
// this call works through its own part from first on. Writing stops at the first failure, and
// fields written before it keep their new values.
bool SpecParser::WriteRecord(JsonValue v, const reflect::RecordDesc& r, void* self,
                             const ValuePath& path, ObjectSpec* scope) {
    if (!v.is_object()) return Fail(path, "expected an object of fields of " + r.name);
    const std::size_t first = CollectMembers(v, r, false);
    bool ok = true;
    for (std::size_t m = first; ok && m < members_.size(); ++m) {
        // Taken by value: WriteValue can come back here for a nested record, which adds to
        // members_ and may move its storage, leaving a reference dangling.
        const Member mem = members_[m];
        const ValuePath fpath = path.Key(mem.key);
        ok = mem.kind == Member::Kind::Unknown
                 ? Fail(fpath, "unknown field of " + r.name)
                 : WriteValue(mem.value, mem.field->type, mem.field->address(self), fpath, scope);
    }
    // Runs after a failure too, so an enclosing record finds members_ just as long as it left it
    // and its own loop ends at the right place.
    members_.resize(first);
    return ok;
}

// Takes either a bare array of keys or an object with "keys" and optional wrap modes. The curve is
// built in a local and moved to addr at the very end, so a failure leaves the field as it was.
bool SpecParser::WriteCurve(JsonValue v, const reflect::TypeDesc& t, void* addr,
                            const ValuePath& path) {
    auto expected = [&]() {
        return Fail(path, std::string("expected ") + reflect::FieldKindName(t.kind));
    };
    JsonValue keys = v;
    AnimationCurve c;
    if (v.is_object()) {
        if (!v.contains("keys")) return expected();
        // Checked before anything is read, so a misspelt key such as "postwrap" is reported with
        // its path instead of being silently ignored.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const JsonValue k = it.keyValue();
            if (!k.Equals("keys") && !k.Equals("preWrap") && !k.Equals("postWrap"))
                return Fail(path.Key(k), "unknown key of a curve (keys, preWrap, postWrap)");
        }
        keys = v["keys"];
        // Wrap modes left out of the object form count as "clamp". The bare array form skips this
        // block and keeps the modes a new AnimationCurve starts with.
        std::string post = "clamp", pre = "clamp";
        if (!OptString(v, "postWrap", post, path) || !OptString(v, "preWrap", pre, path))
            return false;
        auto wrap = [&](const std::string& s, const char* key, WrapMode& out) {
            if (s == "loop")
                out = WrapMode::Loop;
            else if (s == "pingpong")
                out = WrapMode::PingPong;
            else if (s == "clamp")
                out = WrapMode::Clamp;
            else
                return Fail(path.Key(key), "expected \"clamp\", \"loop\" or \"pingpong\"");
            return true;
        };
        if (!wrap(pre, "preWrap", c.preWrapMode) || !wrap(post, "postWrap", c.postWrapMode))
            return false;
    }
    if (!keys.is_array()) return expected();
    std::size_t i = 0;
    for (JsonValue key : keys) {
        // Time and value are required and the tangents optional: [1, 5] gives Keyframe(1, 5, 0,
        // 0). Declared inside the loop so that no tangent carries over from the key before.
        float k[4] = {0, 0, 0, 0};
        if (!NumberArray(key, 2, 4, k))
            return Fail(path.Index(i), "expected [time, value, inTangent, outTangent]");
        c.AddKey(Keyframe(k[0], k[1], k[2], k[3]));
        ++i;
    }
    *static_cast<AnimationCurve*>(addr) = std::move(c);
    return true;
}

// Fills the calls of an event from an array of objects. Message, component and argument are stored
// here, while a target given by path is queued in deferred_ with the address of its call.
bool SpecParser::WriteEvent(JsonValue v, const reflect::TypeDesc& t, void* addr,
                            const ValuePath& path, ObjectSpec* scope) {
    if (!v.is_array()) return Fail(path, std::string("expected ") + reflect::FieldKindName(t.kind));
    auto& ev = *static_cast<InterfaceEvent*>(addr);
    // Sized once, before any address is taken: deferred_ keeps pointers to the elements, and
    // growing the vector call by call would invalidate them.
    ev.calls.resize(v.size());
    std::size_t i = 0;
    for (JsonValue c : v) {
        const ValuePath p = path.Index(i);
        PersistentCall& call = ev.calls[i++];
        // An element that is not an object gets invalid values here, so find is not called on it
        // and the check below rejects it.
        const JsonValue tag = c.is_object() ? c.find("targetTag") : JsonValue{};
        const JsonValue message = c.is_object() ? c.find("message") : JsonValue{};
        const bool byTag = tag.valid() && tag.is_string();
        if (!c.is_object() || (!c.contains("target") && !byTag) || !message.valid() ||
            !message.is_string())
            return Fail(p,
                        "expected {\"target\": path or \"targetTag\": tag, \"message\": name, "
                        "\"component\", \"arg\"}");
        call.message = message.AsString();
        if (!OptString(c, "component", call.component, p)) return false;
        for (auto it = c.begin(); it != c.end(); ++it) {
            const JsonValue k = it.keyValue();
            if (!k.Equals("target") && !k.Equals("targetTag") && !k.Equals("message") &&
                !k.Equals("component") && !k.Equals("arg"))
                return Fail(p.Key(k), "unknown key of an event call");
        }
        // The order of the tests picks the stored type: 7 becomes an int32_t and 7.5 a float.
        // 3000000000 does not fit an int32_t and, being an integer, is kept out of the float
        // branch, so it is reported as out of range rather than rounded.
        if (const JsonValue a = c.find("arg"); a.valid()) {
            int32_t n = 0;
            float f1 = 0;
            if (a.is_boolean())
                call.arg = a.AsBool();
            else if (a.is_number_integer() && Int32Of(a, n))
                call.arg = n;
            else if (a.is_number() && !a.is_number_integer() && FloatOf(a, f1))
                call.arg = f1;
            else if (a.is_number())
                return Fail(p.Key("arg"), "number out of range");
            else if (a.is_string())
                call.arg = a.AsString();
            else
                return Fail(p.Key("arg"), "expected a bool, number or string");
        }
        // A string tag wins when both forms are given, and "target" is then not read. The queued
        // entry has a null type, unlike those from WriteValue, and takes its path now because p
        // lasts only for this pass of the loop.
        if (byTag)
            call.targetTag = tag.AsString();
        else
            deferred_.push_back({&call, nullptr, c["target"], scope, p.Key("target").At()});
    }
    return true;
}

// Writes v to addr as the kind in t demands, going down through lists and records by recursion.
// The caller must pass an addr that really holds a field of that type, since the casts check
// nothing.
bool SpecParser::WriteValue(JsonValue v, const reflect::TypeDesc& t, void* addr,
                            const ValuePath& path, ObjectSpec* scope) {
    using reflect::FieldKind;
    auto expected = [&]() {
        return Fail(path, std::string("expected ") + reflect::FieldKindName(t.kind));
    };
    // The last 1 is the alpha of a colour given with three numbers: [0.2, 0.4, 0.6] is written as
    // {0.2, 0.4, 0.6, 1}. The other kinds require their full count, so the presets do not show
    // there.
    float f[4] = {0, 0, 0, 1};
    switch (t.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return expected();
            *static_cast<bool*>(addr) = v.AsBool();
            return true;
        case FieldKind::Int:
            if (!v.is_number_integer()) return expected();
            if (!Int32Of(v, *static_cast<int32_t*>(addr)))
                return Fail(path, "expected a whole number from -2147483648 to 2147483647");
            return true;
        case FieldKind::Float:
            // Integers pass as well, so a float field can be given as 3 in the scene.
            if (!v.is_number()) return expected();
            if (!FloatOf(v, *static_cast<float*>(addr)))
                return Fail(path, "expected a number from -3.4e38 to 3.4e38");
            return true;
        case FieldKind::String:
            if (!v.is_string()) return expected();
            *static_cast<std::string*>(addr) = v.AsString();
            return true;
        case FieldKind::Enum:
            // A number goes to writeEnum once it fits an int32_t, without a lookup among the
            // names; a string must match a name known to enumDesc.
            if (v.is_number_integer()) {
                int32_t n = 0;
                if (!Int32Of(v, n)) return Fail(path, "enumeration value out of range");
                t.writeEnum(addr, n);
                return true;
            }
            if (v.is_string()) {
                // Must outlive name, which may be a view into it.
                std::string buffer;
                const std::string_view name = v.AsView(buffer);
                if (auto val = t.enumDesc->ValueOf(name)) {
                    t.writeEnum(addr, *val);
                    return true;
                }
                return Fail(path, "unknown name " + text::Quote(name) + " of " + t.enumDesc->name);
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
        case FieldKind::Curve: return WriteCurve(v, t, addr, path);
        case FieldKind::AssetRef: {
            if (v.is_null()) return t.assignAsset(addr, nullptr);
            if (!v.is_string()) return expected();
            std::string err, buffer;
            Asset* a = AssetCache::Get().Load(t.refTypeName, v.AsView(buffer), err);
            if (!a) return Fail(path, err);
            // Loading by type name is not the last word: assignAsset can still turn the asset down
            // for this field.
            if (!t.assignAsset(addr, a)) return Fail(path, "asset is not a " + t.refTypeName);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
            // Null leaves the field at the value it already has and queues nothing.
            if (v.is_null()) return true;
            if (!v.is_string() && !v.is_object()) return expected();
            // Only the JSON kind has been checked so far, not whether the target exists. The entry
            // holds addr itself, so the field must not move before the entry is dealt with.
            deferred_.push_back({addr, &t, v, scope, path.At()});
            return true;
        case FieldKind::Event: return WriteEvent(v, t, addr, path, scope);
        case FieldKind::Record: return WriteRecord(v, *t.record, addr, path, scope);
        case FieldKind::List: {
            if (!v.is_array()) return expected();
            // Resized once up front, because references and event calls inside the elements leave
            // their addresses in deferred_. If the second of three elements fails, the list still
            // has three and the first stays written.
            t.listResize(addr, v.size());
            std::size_t i = 0;
            for (JsonValue e : v) {
                if (!WriteValue(e, *t.element, t.listAt(addr, i), path.Index(i), scope))
                    return false;
                ++i;
            }
            return true;
        }
    }
    // Reached only by a kind without a case above.
    return expected();
}

}  // namespace host::scenefile
