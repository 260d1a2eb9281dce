/*
 * Holds the clip's building methods and the strict JSON loader that fills a clip through them.
 * LoadAnimationClip reads the file and ReadClip walks it: curves go straight into the clip, while
 * events wait until the length is settled, because it may come from the last key. The Read helpers
 * return false at the first problem, the Reader keeps the message with its JSON path, and the
 * half-filled clip is dropped. Curves on built-in properties are stored by ClipProperty, those on
 * components by class and property name.
 */
#include "host/animation/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "host/animation/ContentJson.h"
#include "host/core/AssetCache.h"

namespace host {

namespace {

struct PropertyName {
    ClipProperty property;
    const char* name;
};

// The one table behind both lookups below. ComponentProperty has no row, so a file cannot name it
// and ClipPropertyName answers "?" for it.
constexpr PropertyName kProperties[] = {
    {ClipProperty::LocalPositionX, "localPosition.x"},
    {ClipProperty::LocalPositionY, "localPosition.y"},
    {ClipProperty::LocalPositionZ, "localPosition.z"},
    {ClipProperty::LocalEulerX, "localEulerAngles.x"},
    {ClipProperty::LocalEulerY, "localEulerAngles.y"},
    {ClipProperty::LocalEulerZ, "localEulerAngles.z"},
    {ClipProperty::LocalRotationX, "localRotation.x"},
    {ClipProperty::LocalRotationY, "localRotation.y"},
    {ClipProperty::LocalRotationZ, "localRotation.z"},
    {ClipProperty::LocalRotationW, "localRotation.w"},
    {ClipProperty::LocalScaleX, "localScale.x"},
    {ClipProperty::LocalScaleY, "localScale.y"},
    {ClipProperty::LocalScaleZ, "localScale.z"},
    {ClipProperty::Active, "active"},
};

// Lowercases and drops '-' and '_', so "Clamp-Forever" and "clamp_forever" both become
// "clampforever".
std::string Simplified(std::string_view s) {
    std::string out;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    for (char c : s)
        if (c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const char* ClipPropertyName(ClipProperty p) {
    for (const auto& e : kProperties)
        if (e.property == p) return e.name;
    return "?";
}

// An exact, case-sensitive match, unlike ParseWrapMode; `out` is left alone when nothing matches.
bool ParseClipProperty(std::string_view name, ClipProperty& out) {
    for (const auto& e : kProperties)
        if (name == e.name) {
            out = e.property;
            return true;
        }
    return false;
}

bool ParseWrapMode(std::string_view name, AnimationWrapMode& out) {
    // Names in this table must already be in Simplified form, lower case without separators, or
    // they could never match.
    static constexpr std::pair<const char*, AnimationWrapMode> kModes[] = {
        {"default", AnimationWrapMode::Default},
        {"once", AnimationWrapMode::Once},
        {"clamp", AnimationWrapMode::Clamp},
        {"loop", AnimationWrapMode::Loop},
        {"pingpong", AnimationWrapMode::PingPong},
        {"clampforever", AnimationWrapMode::ClampForever},
    };
    std::string s = Simplified(name);
    for (const auto& [n, m] : kModes)
        if (s == n) {
            out = m;
            return true;
        }
    return false;
}

void AnimationClip::AddCurve(std::string path, ClipProperty property, AnimationCurve curve) {
    ClipCurve c;
    c.path = std::move(path);
    c.property = property;
    c.curve = std::move(curve);
    curves_.push_back(std::move(c));
}

// The enum value only marks the kind of curve; the two strings carry the actual target.
void AnimationClip::AddPropertyCurve(std::string path, std::string component, std::string property,
                                     AnimationCurve curve) {
    ClipCurve c;
    c.path = std::move(path);
    c.property = ClipProperty::ComponentProperty;
    c.curve = std::move(curve);
    c.component = std::move(component);
    c.componentProperty = std::move(property);
    curves_.push_back(std::move(c));
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Clamped against the current length, so set the length first: on a new clip, whose length is
    // 0, every event would land at 0.
    e.time = std::clamp(e.time, 0.0f, length_);
    // upper_bound finds the place behind equal times: with events at 0, 1 and 2, another one at 1
    // goes in at index 2, after the first.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
}

AnimationClip* AnimationClip::Create(std::string_view path, std::string name, float length) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetLength(length);
    clip->SetIdentity(std::string(path), std::move(name));
    // Ownership moves into the cache; the caller gets a plain pointer to what Add returns.
    return static_cast<AnimationClip*>(
        AssetCache::Get().Add("AnimationClip", path, std::move(clip)));
}

// --- loading --------------------------------------------------------------------------

namespace {

using content_json::Json;
using content_json::Reader;

// Used only while loading, to derive missing tangents; the finished curve receives the tangents
// and not the mode.
enum class Interpolation { Flat, Linear, Smooth, Constant };

// Tangents for keys that give none, from the curve's interpolation.
void FillTangents(std::vector<Keyframe>& keys, const std::vector<bool>& given, Interpolation mode) {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        // A key that wrote at least one tangent is marked as given and keeps both of its values.
        if (given[i]) continue;
        // Flat uses these zeros as they are. They also remain on the outer sides of the first and
        // last key in linear mode, and on both end keys in smooth mode.
        float in = 0, out = 0;
        auto slope = [&](size_t a, size_t b) {
            float dt = keys[b].time - keys[a].time;
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        // Linear aims each side at its neighbour, smooth gives an inner key the slope between its
        // two neighbours. For keys (0, 0), (1, 4) and (2, 2), the middle one gets 4 in and -2 out
        // in linear mode, but 1 on both sides in smooth mode.
        if (mode == Interpolation::Linear) {
            if (i > 0) in = slope(i - 1, i);
            if (i + 1 < n) out = slope(i, i + 1);
        } else if (mode == Interpolation::Smooth && i > 0 && i + 1 < n) {
            in = out = slope(i - 1, i + 1);
        } else if (mode == Interpolation::Constant) {
            in = out = std::numeric_limits<float>::infinity();
        }
        keys[i].inTangent = in;
        keys[i].outTangent = out;
    }
}

// Accepts a short array or an object. `tangents` tells the caller whether the key brought its own,
// which decides if FillTangents may overwrite them.
bool ReadKey(Reader& r, const Json& j, const std::string& path, Keyframe& k, bool& tangents) {
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            return r.Fail(path, "expected [time, value] or [time, value, inTangent, outTangent]");
        tangents = j.size() == 4;
        return r.Number(j[0], path + "/0", k.time) && r.Number(j[1], path + "/1", k.value) &&
               (!tangents || (r.Number(j[2], path + "/2", k.inTangent) &&
                              r.Number(j[3], path + "/3", k.outTangent)));
    }
    if (!j.is_object()) return r.Fail(path, "expected a key: [time, value] or an object");
    if (!r.OnlyKeys(j, path, {"time", "value", "inTangent", "outTangent"})) return false;
    if (!j.contains("time") || !j.contains("value"))
        return r.Fail(path, "a key needs time and value");
    // One tangent is enough to count as given; the other then keeps the Keyframe's default and is
    // not derived.
    tangents = j.contains("inTangent") || j.contains("outTangent");
    return r.Number(j["time"], path + "/time", k.time) &&
           r.Number(j["value"], path + "/value", k.value) &&
           r.OptNumber(j, path, "inTangent", k.inTangent) &&
           r.OptNumber(j, path, "outTangent", k.outTangent);
}

// Adds the curve to the clip only after all its checks have passed. `lastKey` is raised, never
// lowered, so over all curves it carries the latest key time back to ReadClip.
bool ReadCurve(Reader& r, const Json& j, const std::string& path, AnimationClip& clip,
               float& lastKey) {
    if (!r.Object(j, path) ||
        !r.OnlyKeys(j, path, {"path", "component", "property", "interpolation", "keys"}))
        return false;
    std::string child, component, propName, interp = "flat";
    if (!r.OptString(j, path, "path", child) || !r.OptString(j, path, "interpolation", interp) ||
        !r.OptString(j, path, "component", component))
        return false;
    if (!j.contains("property")) return r.Fail(path + "/property", "missing");
    if (!r.String(j["property"], path + "/property", propName)) return false;
    // Leaving the component out selects a built-in property, so an empty string written in the
    // file is refused and not taken as absent.
    if (j.contains("component") && component.empty())
        return r.Fail(path + "/component", "expected a component class name");
    // Keeps this value when a component is named. Such a property name is only checked for being
    // non-empty here, since kProperties does not list it.
    ClipProperty prop = ClipProperty::ComponentProperty;
    if (!component.empty() && propName.empty())
        return r.Fail(path + "/property", "expected a property of " + component);
    if (component.empty() && !ParseClipProperty(propName, prop))
        return r.Fail(path + "/property",
                      "unknown property '" + propName +
                          "' (localPosition/localEulerAngles/localScale .x .y .z, "
                          "localRotation .x .y .z .w, active)");
    Interpolation mode;
    if (interp == "flat")
        mode = Interpolation::Flat;
    else if (interp == "linear")
        mode = Interpolation::Linear;
    else if (interp == "smooth")
        mode = Interpolation::Smooth;
    else if (interp == "constant")
        mode = Interpolation::Constant;
    else
        return r.Fail(path + "/interpolation", "expected flat, linear, smooth or constant");
    if (!j.contains("keys") || !r.Array(j["keys"], path + "/keys"))
        return r.Fail(path + "/keys", "missing");
    if (j["keys"].empty()) return r.Fail(path + "/keys", "a curve needs at least one key");
    std::vector<Keyframe> keys;
    std::vector<bool> given;
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        std::string kp = path + "/keys/" + std::to_string(i);
        Keyframe k;
        bool tangents = false;
        if (!ReadKey(r, j["keys"][i], kp, k, tangents)) return false;
        // Times must increase strictly: 0, 0.5, 0.5 fails at the third key. This also makes the
        // last key the latest one, which lastKey relies on below.
        if (!keys.empty() && k.time <= keys.back().time)
            return r.Fail(kp + "/time", "key times must increase");
        keys.push_back(k);
        given.push_back(tangents);
    }
    // Has to wait for the whole list, because a key's slope may need the key after it.
    FillTangents(keys, given, mode);
    lastKey = std::max(lastKey, keys.back().time);
    if (component.empty())
        clip.AddCurve(std::move(child), prop, AnimationCurve(std::move(keys)));
    else
        clip.AddPropertyCurve(std::move(child), std::move(component), std::move(propName),
                              AnimationCurve(std::move(keys)));
    return true;
}

// The time is only read here; ReadClip checks its range once the length is known.
bool ReadEvent(Reader& r, const Json& j, const std::string& path, AnimationEvent& e) {
    if (!r.Object(j, path) || !r.OnlyKeys(j, path, {"time", "message", "arg"})) return false;
    if (!j.contains("time")) return r.Fail(path + "/time", "missing");
    if (!j.contains("message")) return r.Fail(path + "/message", "missing");
    if (!r.Number(j["time"], path + "/time", e.time) ||
        !r.String(j["message"], path + "/message", e.message))
        return false;
    if (e.message.empty()) return r.Fail(path + "/message", "expected a message name");
    // Without arg the argument keeps its default. Integers are tested before is_number, which is
    // true for them as well: 3 becomes an int32_t and 3.0 a float. A null, list or object is
    // refused.
    if (auto a = j.find("arg"); a != j.end()) {
        if (a->is_boolean())
            e.argument = a->get<bool>();
        else if (a->is_number_integer()) {
            int n = 0;
            if (!r.Integer(*a, path + "/arg", n)) return false;
            e.argument = static_cast<int32_t>(n);
        } else if (a->is_number()) {
            float f = 0;
            if (!r.Number(*a, path + "/arg", f)) return false;
            e.argument = f;
        } else if (a->is_string())
            e.argument = a->get<std::string>();
        else
            return r.Fail(path + "/arg", "expected a bool, number or text");
    }
    return true;
}

// On failure the clip may already hold a mode and some curves, so the caller has to discard it.
bool ReadClip(Reader& r, const Json& j, AnimationClip& clip, std::string& name) {
    if (!r.Object(j, "") ||
        !r.OnlyKeys(j, "", {"name", "length", "wrapMode", "curves", "events"}) ||
        !r.OptString(j, "", "name", name))
        return false;
    // A value of -1 means no length was given; a written 0 is valid and is kept.
    float length = -1;
    if (!r.OptNumber(j, "", "length", length)) return false;
    if (j.contains("length") && length < 0) return r.Fail("/length", "must not be negative");
    std::string wrap = "default";
    AnimationWrapMode mode;
    if (!r.OptString(j, "", "wrapMode", wrap)) return false;
    if (!ParseWrapMode(wrap, mode))
        return r.Fail("/wrapMode", "expected default, once, clamp, loop, pingPong or clampForever");
    clip.SetWrapMode(mode);
    float lastKey = 0;
    if (auto c = j.find("curves"); c != j.end()) {
        if (!r.Array(*c, "/curves")) return false;
        for (size_t i = 0; i < c->size(); ++i)
            if (!ReadCurve(r, (*c)[i], "/curves/" + std::to_string(i), clip, lastKey)) return false;
    }
    std::vector<AnimationEvent> events;
    if (auto ev = j.find("events"); ev != j.end()) {
        if (!r.Array(*ev, "/events")) return false;
        for (size_t i = 0; i < ev->size(); ++i) {
            AnimationEvent e;
            if (!ReadEvent(r, (*ev)[i], "/events/" + std::to_string(i), e)) return false;
            events.push_back(std::move(e));
        }
    }
    // Without a length, curves ending at 1.5 and 2 give a clip of 2; a written length of 1 stays
    // 1. With neither length nor curves the result is 0.
    clip.SetLength(length >= 0 ? length : lastKey);
    for (size_t i = 0; i < events.size(); ++i) {
        // Checked before AddEvent, which would quietly clamp a time outside the clip instead of
        // reporting it.
        if (events[i].time < 0 || events[i].time > clip.length())
            return r.Fail("/events/" + std::to_string(i) + "/time",
                          "must lie between 0 and the clip length");
        // AddEvent sorts by time, so the file may list its events in any order.
        clip.AddEvent(std::move(events[i]));
    }
    return true;
}

}  // namespace

std::unique_ptr<AnimationClip> LoadAnimationClip(const std::string& fullPath, std::string& error) {
    Json j;
    if (!content_json::ReadFile(fullPath, j, error)) return nullptr;
    std::string rel = content_json::RelativeToContent(fullPath);
    Reader r(rel);
    auto clip = std::make_unique<AnimationClip>();
    std::string name;
    if (!ReadClip(r, j, *clip, name)) {
        error = r.error();
        return nullptr;
    }
    // Only a name in the file sets the identity here; an unnamed clip is returned without this
    // call.
    if (!name.empty()) clip->SetIdentity(rel, name);
    return clip;
}

}  // namespace host
