// Strict reading of input timelines: every key is known, every value checked, and
// an error names the event by index and the key at fault.
#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "host/backend/headless/InputTimeline.h"
#include "host/core/FileText.h"
#include "host/core/Text.h"
#include "host/input/InputService.h"
#include "host/reflect/JsonText.h"

namespace host::headless {

namespace {

using json = nlohmann::json;
using Kind = InputTimeline::Kind;
using Event = InputTimeline::Event;

// One row of the table that drives ReadEvent. The key both selects the action and holds its main
// value. Modifiers are keys beside it at the top level of the event; keys nested inside the value
// are checked by Reader::Object instead.
struct ActionName {
    const char* key;
    Kind kind;
    std::vector<const char*> modifiers;  // further keys the event may carry
};

// ReadEvent walks this table to pick the action and to decide which other keys are legal. A new
// action needs a row here and a case in ReadAction, and the list of actions in ReadEvent's "no
// action" message is kept by hand.
const std::vector<ActionName>& Actions() {
    static const std::vector<ActionName> a = {
        {"key", Kind::Key, {"press", "for"}},
        {"button", Kind::Button, {"press", "for"}},
        {"mouse", Kind::Mouse, {"press", "for", "x", "y"}},
        {"axis", Kind::Axis, {"value", "for"}},
        {"touch", Kind::Touch, {}},
        {"tap", Kind::Tap, {}},
        {"drag", Kind::Drag, {}},
        {"accelerometer", Kind::Accelerometer, {}},
        {"head", Kind::Head, {}},
        {"click", Kind::Click, {}},
        {"send", Kind::Send, {}},
        {"screen", Kind::Screen, {}},
        {"capabilities", Kind::Capabilities, {}},
        {"network", Kind::Network, {}},
        {"ads", Kind::Ads, {}},
    };
    return a;
}

/// Collects the first error; everything after it is skipped by the callers.
class Reader {
public:
    // The index counts from 0, so "event 0" is the first entry of the list.
    explicit Reader(size_t index) : where_("event " + std::to_string(index)) {}
    // Returns false in every case, so a reader can end with "return r.Fail(...)". A later call
    // changes nothing once an error is stored, which lets ReadEvent report unknown keys in a loop
    // and still show the first.
    bool Fail(const std::string& key, const std::string& what) {
        // Keys come from the file: a very long one is shortened.
        if (error.empty())
            error = where_ + ": " +
                    text::SafeUtf8(key.size() > 64 ? key.substr(0, 64) + "..." : key) + ": " + what;
        return false;
    }
    // Times, pixels and readings: far beyond this is a typo, and would overflow later.
    static constexpr double kMaxNumber = 1e7;
    // Takes whole and fractional JSON numbers alike. The output is written before the range check,
    // so it means nothing after a false return.
    bool Number(const json& v, const std::string& key, double& out) {
        if (!v.is_number()) return Fail(key, "expected a number");
        out = v.get<double>();
        // Written as a negated comparison so that a NaN, which compares false with everything, is
        // refused too.
        if (!(std::fabs(out) <= kMaxNumber)) return Fail(key, "expected a number from -1e7 to 1e7");
        return true;
    }
    // The limit checked by Number also protects this narrowing: a float holds whole numbers
    // exactly up to 16777216, and 1e7 lies below that.
    bool Float(const json& v, const std::string& key, float& out) {
        double d = 0;
        if (!Number(v, key, d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    // Both bounds are inclusive, and the output is touched only on success. A value written as 2.0
    // is refused, because the JSON library stores it as a floating-point number.
    bool Int(const json& v, const std::string& key, int& out, int lo, int hi) {
        if (!v.is_number_integer()) return Fail(key, "expected a whole number");
        // Unsigned 64-bit values beyond the signed range must not wrap into it.
        const bool huge = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX};
        // Without the clamp, 18446744073709551615 would be read as -1 and could pass a range that
        // allows negatives. Clamped to INT64_MAX it is above any int upper bound and fails below.
        auto i = huge ? INT64_MAX : v.get<int64_t>();
        if (i < lo || i > hi)
            return Fail(key, "expected " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<int>(i);
        return true;
    }
    bool Bool(const json& v, const std::string& key, bool& out) {
        if (!v.is_boolean()) return Fail(key, "expected true or false");
        out = v.get<bool>();
        return true;
    }
    // The shape is checked first, so a wrong element type gives the message about [x, y]; a number
    // out of range is then reported by position, such as "drag/from/0".
    bool Point(const json& v, const std::string& key, Vector2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(key, "expected [x, y] in pixels");
        return Float(v[0], key + "/0", out.x) && Float(v[1], key + "/1", out.y);
    }
    /// Only the listed keys, each of the listed ones in `required` present.
    bool Object(const json& v, const std::string& key, std::initializer_list<const char*> allowed,
                std::initializer_list<const char*> required) {
        if (!v.is_object()) return Fail(key, "expected an object");
        // Unknown keys are looked for before missing ones, so a misspelt required key is reported
        // as unknown rather than as missing.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&k](const char* a) { return k == a; }))
                return Fail(key + "/" + k, "unknown key");
        }
        for (const char* r : required)
            if (!v.contains(r)) return Fail(key + "/" + r, "missing");
        return true;
    }
    std::string error;

private:
    std::string where_;
};

bool ReadTiming(Reader& r, const json& j, Event& e) {
    bool at = j.contains("at"), frame = j.contains("frame");
    // Equal flags mean both keys or neither, and both cases are refused here. Past this line
    // exactly one is present.
    if (at == frame) return r.Fail("at", "give exactly one of \"at\" (seconds) or \"frame\"");
    if (at) {
        if (!r.Number(j["at"], "at", e.at)) return false;
        if (e.at < 0) return r.Fail("at", "expected a time of 0 or more");
        return true;
    }
    e.byFrame = true;
    // The cap, 1073741824, is half of what an int can hold, which leaves room to add to a frame
    // number without overflow.
    return r.Int(j["frame"], "frame", e.frame, 0, 1 << 30);
}

// Absent keys leave press and span at -1, so the player can tell a plain tap from an explicit
// press. For example, "for": 2 alone gives press -1 and span 2. An axis event cannot reach the
// "press" branch, as its row in Actions() does not list that key.
bool ReadPressAndSpan(Reader& r, const json& j, Event& e) {
    if (j.contains("press")) {
        bool p = false;
        if (!r.Bool(j["press"], "press", p)) return false;
        e.press = p ? 1 : 0;
    }
    if (j.contains("for")) {
        if (!r.Number(j["for"], "for", e.span)) return false;
        if (e.span <= 0) return r.Fail("for", "expected a positive number of seconds");
        // Relies on "press" having been read above; the default of -1 passes, so "for" works
        // without "press".
        if (e.press == 0) return r.Fail("for", "a release cannot last; drop \"for\" or \"press\"");
    }
    return true;
}

// Finger and phase are required, while the need for a position depends on the phase and is checked
// by hand after Object has accepted the keys.
bool ReadTouch(Reader& r, const json& v, Event& e) {
    if (!r.Object(v, "touch", {"finger", "phase", "x", "y"}, {"finger", "phase"})) return false;
    if (!r.Int(v["finger"], "touch/finger", e.finger, 0, 1000)) return false;
    static const std::pair<const char*, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled}};
    const json& p = v["phase"];
    auto it = std::find_if(std::begin(phases), std::end(phases), [&](auto& q) {
        // The type test must come first, since get<std::string>() throws on a value of another
        // type. A phase that is not text simply matches nothing and gets the same message as an
        // unknown name.
        return p.is_string() && p.get<std::string>() == q.first;
    });
    if (it == std::end(phases))
        return r.Fail("touch/phase", "expected began, moved, stationary, ended or canceled");
    e.phase = it->second;
    bool x = v.contains("x"), y = v.contains("y");
    if (x != y) return r.Fail("touch", "give both x and y");
    // Only stationary and canceled touches may leave the position out. hasPosition then stays
    // false, which marks the coordinates in the event as not given.
    if (!x && e.phase != TouchPhase::Stationary && e.phase != TouchPhase::Canceled)
        return r.Fail("touch/x", "missing (pixels from the lower left)");
    e.hasPosition = x;
    return !x || (r.Float(v["x"], "touch/x", e.from.x) && r.Float(v["y"], "touch/y", e.from.y));
}

// Fills name with the message and either path or tag with the target, so exactly one of those two
// is non-empty afterwards. Without "arg" the event keeps its default argument.
bool ReadSend(Reader& r, const json& v, Event& e) {
    if (!r.Object(v, "send", {"message", "path", "tag", "arg"}, {"message"})) return false;
    if (!v["message"].is_string() || v["message"].get<std::string>().empty())
        return r.Fail("send/message", "expected a message name");
    e.name = v["message"].get<std::string>();
    if (v.contains("path") == v.contains("tag"))
        return r.Fail("send", "give exactly one of \"path\" or \"tag\"");
    const char* key = v.contains("path") ? "path" : "tag";
    if (!v[key].is_string() || v[key].get<std::string>().empty())
        return r.Fail(std::string("send/") + key, "expected a text");
    (v.contains("path") ? e.path : e.tag) = v[key].get<std::string>();
    if (v.contains("arg")) {
        const json& a = v["arg"];
        // The order of these tests matters: is_number() is also true for whole numbers, so they
        // are tested first. An arg of 5 is sent as an int32_t and 5.0 as a float; null, lists and
        // objects are refused.
        if (a.is_boolean())
            e.arg = a.get<bool>();
        else if (a.is_number_integer()) {
            int n = 0;
            // A whole number that does not fit, such as 3000000000, is an error and does not fall
            // back to a float.
            if (!r.Int(a, "send/arg", n, INT32_MIN, INT32_MAX)) return false;
            e.arg = static_cast<int32_t>(n);
        } else if (a.is_number()) {
            float f = 0;
            if (!r.Float(a, "send/arg", f)) return false;
            e.arg = f;
        } else if (a.is_string())
            e.arg = a.get<std::string>();
        else
            return r.Fail("send/arg", "expected true/false, a number or a text");
    }
    return true;
}

bool ReadNetwork(Reader& r, const json& v, Event& e) {
    static const std::pair<const char*, NetworkReachability> names[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"wifi", NetworkReachability::ReachableViaLocalAreaNetwork}};
    // A value that is not text fails the test for each name and ends in the same error as an
    // unknown one.
    for (auto& [name, value] : names)
        if (v.is_string() && v.get<std::string>() == name) {
            e.network = value;
            return true;
        }
    return r.Fail("network", "expected none, carrier or wifi");
}

// Assigns only the settings that are present, so the others keep the defaults of the event's
// change record. An empty object is refused, as it would ask for no change.
bool ReadAds(Reader& r, const json& v, Event& e) {
    if (!r.Object(v, "ads", {"ready", "result", "delay"}, {})) return false;
    if (v.empty()) return r.Fail("ads", "give ready, result or delay");
    if (v.contains("ready")) {
        bool ready = false;
        if (!r.Bool(v["ready"], "ads/ready", ready)) return false;
        e.ads.ready = ready;
    }
    if (v.contains("result")) {
        auto res = v["result"].is_string()
                       ? SimulatedAdvertising::ResultFromName(v["result"].get<std::string>())
                       : std::nullopt;
        if (!res) return r.Fail("ads/result", "expected Failed, Skipped or Finished");
        e.ads.result = res;
    }
    if (v.contains("delay")) {
        float delay = 0;
        // Read into a local first, so the event's delay is set only once the value has passed both
        // checks.
        if (!r.Float(v["delay"], "ads/delay", delay)) return false;
        if (delay < 0) return r.Fail("ads/delay", "expected 0 or more seconds");
        e.ads.delay = delay;
    }
    return true;
}

// Expects that j contains a.key, which ReadEvent has made sure of: operator[] on a const json must
// not be given a missing key. For the same reason optional keys are tested with contains() before
// they are read.
bool ReadAction(Reader& r, const json& j, const ActionName& a, Event& e) {
    const std::string k = a.key;
    const json& v = j[k];
    switch (a.kind) {
        case Kind::Key: {
            auto key = v.is_string() ? KeyCodeFromName(v.get<std::string>()) : std::nullopt;
            if (!key)
                return r.Fail(k,
                              "unknown key name (Escape, Space, Return, W, A, S, D, UpArrow ...)");
            e.key = *key;
            return ReadPressAndSpan(r, j, e);
        }
        case Kind::Button:
            // Names are checked while reading, so a misspelt button stops the load instead of
            // turning up in the middle of a run.
            if (!v.is_string() || !InputService::IsKnownButton(v.get<std::string>()))
                return r.Fail(k, "unknown button name (A, B, X, Y, Submit, Cancel ...)");
            e.name = v.get<std::string>();
            return ReadPressAndSpan(r, j, e);
        case Kind::Mouse:
            // Here x and y sit beside "mouse" at the top level, unlike touch and tap, where they
            // are inside the value. They are optional, but only as a pair.
            if (!r.Int(v, k, e.mouseButton, 0, 2) || !ReadPressAndSpan(r, j, e)) return false;
            if (j.contains("x") != j.contains("y")) return r.Fail(k, "give both x and y");
            e.hasPosition = j.contains("x");
            return !e.hasPosition ||
                   (r.Float(j["x"], "x", e.from.x) && r.Float(j["y"], "y", e.from.y));
        case Kind::Axis:
            if (!v.is_string() || !InputService::IsKnownAxis(v.get<std::string>()))
                return r.Fail(k,
                              "unknown axis name (hori1, verti1, hori2, verti2, Horizontal ...)");
            e.name = v.get<std::string>();
            // The modifiers in Actions() only permit a key and do not require it, so the presence
            // of "value" has to be checked here.
            if (!j.contains("value")) return r.Fail("value", "missing");
            if (!r.Float(j["value"], "value", e.value)) return false;
            // The mouse axes carry a frame's motion; the others are deflections.
            if (!e.name.starts_with("Mouse") && (e.value < -1 || e.value > 1))
                return r.Fail("value", "expected -1 to 1");
            // Only names that begin with "Mouse" can still be outside -1 to 1 at this point: 12
            // passes for such an axis, while for Horizontal it was refused above.
            if (std::abs(e.value) > 1000) return r.Fail("value", "expected -1000 to 1000");
            return ReadPressAndSpan(r, j, e);
        case Kind::Touch: return ReadTouch(r, v, e);
        // The finger is optional and stays 0 when left out. The chain stops at the first failure,
        // so x and y are read only after Object has confirmed they exist.
        case Kind::Tap:
            return r.Object(v, k, {"finger", "x", "y"}, {"x", "y"}) &&
                   (!v.contains("finger") || r.Int(v["finger"], "tap/finger", e.finger, 0, 1000)) &&
                   r.Float(v["x"], "tap/x", e.from.x) && r.Float(v["y"], "tap/y", e.from.y);
        case Kind::Drag:
            if (!r.Object(v, k, {"finger", "from", "to", "for"}, {"from", "to", "for"}))
                return false;
            if (v.contains("finger") && !r.Int(v["finger"], "drag/finger", e.finger, 0, 1000))
                return false;
            // The duration goes into the same span field as a hold's "for", but it is read from
            // inside the drag object, where it is required.
            if (!r.Point(v["from"], "drag/from", e.from) || !r.Point(v["to"], "drag/to", e.to) ||
                !r.Number(v["for"], "drag/for", e.span))
                return false;
            return e.span > 0 || r.Fail("drag/for", "expected a positive number of seconds");
        case Kind::Accelerometer:
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                !v[2].is_number())
                return r.Fail(k, "expected [x, y, z] in g");
            return r.Float(v[0], k + "/0", e.vec.x) && r.Float(v[1], k + "/1", e.vec.y) &&
                   r.Float(v[2], k + "/2", e.vec.z);
        // Yaw, pitch and roll are stored as x, y and z of vec. Each angle may be left out, and its
        // component then keeps the value it had in a new Event.
        case Kind::Head:
            return r.Object(v, k, {"yaw", "pitch", "roll"}, {}) &&
                   (!v.contains("yaw") || r.Float(v["yaw"], "head/yaw", e.vec.x)) &&
                   (!v.contains("pitch") || r.Float(v["pitch"], "head/pitch", e.vec.y)) &&
                   (!v.contains("roll") || r.Float(v["roll"], "head/roll", e.vec.z));
        case Kind::Click:
            if (!v.is_string() || v.get<std::string>().empty())
                return r.Fail(k, "expected an object path (\"Canvas/Menu/NewGameButton\")");
            e.name = v.get<std::string>();
            return true;
        case Kind::Send: return ReadSend(r, v, e);
        case Kind::Screen:
            // Sizes must be whole numbers from 1 to 16384, so a zero width or height never gets
            // into an event.
            if (!v.is_array() || v.size() != 2) return r.Fail(k, "expected [width, height]");
            return r.Int(v[0], "screen/0", e.width, 1, 16384) &&
                   r.Int(v[1], "screen/1", e.height, 1, 16384);
        // A flag left out keeps the event's default of true: {"gyroscope": false} turns off one
        // sensor and declares the accelerometer present.
        case Kind::Capabilities:
            return r.Object(v, k, {"accelerometer", "gyroscope"}, {}) &&
                   (!v.contains("accelerometer") ||
                    r.Bool(v["accelerometer"], "capabilities/accelerometer", e.accelerometer)) &&
                   (!v.contains("gyroscope") ||
                    r.Bool(v["gyroscope"], "capabilities/gyroscope", e.gyroscope));
        case Kind::Network: return ReadNetwork(r, v, e);
        case Kind::Ads: return ReadAds(r, v, e);
    }
    return false;
}

// Picks the single action first, because the set of legal keys depends on it, then checks the
// keys, the timing and the action's values. On failure the event may be half filled; Parse drops
// the whole list in that case.
bool ReadEvent(const json& j, size_t index, Event& e, std::string& error) {
    Reader r(index);
    if (!j.is_object()) {
        error = "event " + std::to_string(index) + ": expected an object";
        return false;
    }
    const ActionName* action = nullptr;
    for (const ActionName& a : Actions()) {
        if (!j.contains(a.key)) continue;
        // Rows are tried in table order, not file order: an event with "tap" and "key" reports tap
        // as the extra one and key as the one already found.
        if (action)
            return error = "event " + std::to_string(index) + ": " + a.key +
                           ": only one action per event (already \"" + action->key + "\")",
                   false;
        action = &a;
    }
    if (!action) {
        error = "event " + std::to_string(index) +
                ": no action (key, button, mouse, axis, touch, "
                "tap, drag, accelerometer, head, click, send, screen, capabilities, "
                "network, ads)";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // A "comment" key is accepted with any value and is not read, so it can annotate any
        // event.
        bool known = k == "at" || k == "frame" || k == "comment" || k == action->key ||
                     std::any_of(action->modifiers.begin(), action->modifiers.end(),
                                 [&k](const char* m) { return k == m; });
        if (!known) r.Fail(k, "unknown key for a \"" + std::string(action->key) + "\" event");
    }
    e.kind = action->kind;
    // Reading stops at the first step that fails, and an unknown key found above stops it before
    // timing is looked at.
    bool ok = r.error.empty() && ReadTiming(r, j, e) && ReadAction(r, j, *action, e);
    if (!ok) error = r.error;
    return ok;
}

}  // namespace

// Clears the old events and the playback state before reading, so each early return leaves no
// events behind.
bool InputTimeline::Parse(std::string_view text, std::string& error) {
    events_.clear();
    Rewind();
    json root;
    if (!json_text::Parse(text, "", root, error)) return false;
    if (root.is_object()) {
        for (auto& [k, _] : root.items())
            if (k != "events") {
                error = text::SafeUtf8(k.size() > 64 ? k.substr(0, 64) + "..." : k) +
                        ": unknown key (the file is a list of events, or {\"events\": [...]})";
                return false;
            }
        // An object without "events" counts as an empty list, so {} is a valid timeline. If
        // "events" is something other than a list, the check below refuses it.
        root = root.value("events", json::array());
    }
    if (!root.is_array()) {
        error = "expected a list of events";
        return false;
    }
    // Events are built in a local list and moved into events_ only after the last one has passed,
    // so one bad event rejects the whole file.
    std::vector<Event> parsed(root.size());
    for (size_t i = 0; i < root.size(); ++i)
        if (!ReadEvent(root[i], i, parsed[i], error)) return false;
    events_ = std::move(parsed);
    return true;
}

bool InputTimeline::Load(const std::string& path, std::string& error) {
    std::string text, why;
    const std::string name = text::SafeUtf8(path);
    if (!ReadRegularFile(path, text, why)) {
        // Parse, which otherwise empties the list, is not reached on this path.
        events_.clear();
        error = name + ": " + (why == "not found" ? "cannot be read: not found" : why);
        return false;
    }
    if (!Parse(text, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

}  // namespace host::headless
