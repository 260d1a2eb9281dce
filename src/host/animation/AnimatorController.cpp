/*
 * Loads a controller from JSON and looks up its states and parameters by name. The loader reads
 * the file, then fills the controller list by list, with one small reader for each kind of entry.
 * Names in conditions and transitions become list indices while parsing, so parameters and states
 * have to be read before transitions, and the lists must keep their order afterwards. The first
 * error ends the whole load: each reader returns false up the chain, and the message is taken from
 * the shared Reader at the end.
 */
#include "host/animation/AnimatorController.h"

#include "host/animation/ContentJson.h"
#include "host/core/AssetCache.h"

namespace host {

// A linear search for the exact name; when two states share a name the first one is found, and -1
// means none.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using content_json::Json;
using content_json::Reader;

bool ReadParameter(Reader& r, const Json& j, const std::string& path, AnimatorParameter& p) {
    if (!r.Object(j, path) || !r.OnlyKeys(j, path, {"name", "type", "default"})) return false;
    std::string type;
    // Paths grow as the readers descend, so a missing name in the first parameter is reported at
    // "/parameters/0/name".
    if (!j.contains("name") || !r.String(j["name"], path + "/name", p.name))
        return r.Fail(path + "/name", "expected the parameter's name");
    if (!j.contains("type") || !r.String(j["type"], path + "/type", type))
        return r.Fail(path + "/type", "expected trigger, bool, float or int");
    auto def = j.find("default");
    // The type decides which default field is filled; the other fields keep the values from the
    // struct.
    if (type == "trigger")
        p.type = AnimatorParameterType::Trigger;
    else if (type == "bool") {
        p.type = AnimatorParameterType::Bool;
        if (def != j.end() && !r.Boolean(*def, path + "/default", p.defaultBool)) return false;
    } else if (type == "float") {
        p.type = AnimatorParameterType::Float;
        if (def != j.end() && !r.Number(*def, path + "/default", p.defaultFloat)) return false;
    } else if (type == "int") {
        p.type = AnimatorParameterType::Int;
        int v = 0;
        if (def != j.end() && !r.Integer(*def, path + "/default", v)) return false;
        p.defaultInt = v;
    } else {
        return r.Fail(path + "/type", "expected trigger, bool, float or int");
    }
    return true;
}

bool ReadState(Reader& r, const Json& j, const std::string& path, AnimatorStateDesc& s) {
    if (!r.Object(j, path) || !r.OnlyKeys(j, path, {"name", "clip", "speed"})) return false;
    if (!j.contains("name") || !r.String(j["name"], path + "/name", s.name))
        return r.Fail(path + "/name", "expected the state's name");
    std::string clipPath;
    if (!r.OptString(j, path, "clip", clipPath) || !r.OptNumber(j, path, "speed", s.speed))
        return false;
    // A state without a clip path is valid and keeps a null clip, which the animator plays as an
    // empty state. A path that does not load fails the whole controller, with the cache's message
    // if it gave one.
    if (!clipPath.empty()) {
        std::string err;
        s.clip = AssetCache::Get().Load<AnimationClip>("AnimationClip", clipPath, err);
        if (!s.clip) return r.Fail(path + "/clip", err.empty() ? "not a clip" : err);
    }
    return true;
}

bool ReadCondition(Reader& r, const AnimatorController& c, const Json& j, const std::string& path,
                   AnimatorCondition& out) {
    if (!r.Object(j, path) || !r.OnlyKeys(j, path, {"parameter", "mode", "threshold"}))
        return false;
    // The preset makes "if" the mode of a condition that names none, which suits triggers and
    // bools.
    std::string name, mode = "if";
    if (!j.contains("parameter") || !r.String(j["parameter"], path + "/parameter", name))
        return r.Fail(path + "/parameter", "expected a parameter name");
    // Resolved to an index here, so the animator can reach the value directly each frame without
    // comparing names. An unknown name is an error, which keeps -1 out of a finished condition.
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) return r.Fail(path + "/parameter", "no parameter named '" + name + "'");
    if (!r.OptString(j, path, "mode", mode) || !r.OptNumber(j, path, "threshold", out.threshold))
        return false;
    static constexpr std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},
        {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater},
        {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},
        {"notEquals", AnimatorConditionMode::NotEquals}};
    // The match is exact and case-sensitive: "ifNot" is accepted, "ifnot" ends in the error below.
    for (const auto& [n, m] : kModes)
        if (mode == n) {
            out.mode = m;
            return true;
        }
    return r.Fail(path + "/mode", "expected if, ifNot, greater, less, equals or notEquals");
}

bool ReadTransition(Reader& r, const AnimatorController& c, const Json& j, const std::string& path,
                    AnimatorTransition& t) {
    if (!r.Object(j, path) ||
        !r.OnlyKeys(j, path, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"}))
        return false;
    std::string from, to;
    if (!j.contains("from") || !r.String(j["from"], path + "/from", from))
        return r.Fail(path + "/from", "expected a state name or \"any\"");
    if (!j.contains("to") || !r.String(j["to"], path + "/to", to))
        return r.Fail(path + "/to", "expected a state name");
    // "any" is stored as -1, the same value FindState returns for an unknown name, so the next
    // line has to tell the two apart by the text. A state that is itself called "any" can be a
    // target but not a source.
    t.from = from == "any" ? -1 : c.FindState(from);
    if (from != "any" && t.from < 0) return r.Fail(path + "/from", "no state named '" + from + "'");
    t.to = c.FindState(to);
    if (t.to < 0) return r.Fail(path + "/to", "no state named '" + to + "'");
    // Presence is recorded apart from the value, so that an exitTime of 0 still counts as having
    // one.
    t.hasExitTime = j.contains("exitTime");
    if (!r.OptNumber(j, path, "exitTime", t.exitTime) ||
        !r.OptBoolean(j, path, "canTransitionToSelf", t.canTransitionToSelf))
        return false;
    if (auto cs = j.find("conditions"); cs != j.end()) {
        if (!r.Array(*cs, path + "/conditions")) return false;
        for (size_t i = 0; i < cs->size(); ++i) {
            AnimatorCondition cond;
            // The index goes into the path: a bad mode in the first condition of the third
            // transition is reported at "/transitions/2/conditions/0/mode".
            if (!ReadCondition(r, c, (*cs)[i], path + "/conditions/" + std::to_string(i), cond))
                return false;
            t.conditions.push_back(cond);
        }
    }
    // With neither, the transition would hold on every frame it is tried.
    if (t.conditions.empty() && !t.hasExitTime)
        return r.Fail(path, "a transition needs conditions or an exitTime");
    return true;
}

// Reads an optional array under the root, calling `read` for each element. A missing key succeeds
// and leaves `out` as it was; a failing element stops the list, with the earlier ones already
// added.
template <class T, class Fn>
bool ReadList(Reader& r, const Json& j, const char* key, std::vector<T>& out, Fn&& read) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    std::string path = std::string("/") + key;
    if (!r.Array(*it, path)) return false;
    for (size_t i = 0; i < it->size(); ++i) {
        // A new item for each element, so that fields left out in one do not inherit values from
        // the one before.
        T item;
        if (!read((*it)[i], path + "/" + std::to_string(i), item)) return false;
        out.push_back(std::move(item));
    }
    return true;
}

bool ReadController(Reader& r, const Json& j, AnimatorController& c, std::string& name) {
    if (!r.Object(j, "") ||
        !r.OnlyKeys(j, "", {"name", "parameters", "states", "defaultState", "transitions"}) ||
        !r.OptString(j, "", "name", name))
        return false;
    // These lambdas give the three readers the signature ReadList calls. The transition one also
    // passes the controller, in which names are looked up.
    auto param = [&](const Json& x, const std::string& p, AnimatorParameter& o) {
        return ReadParameter(r, x, p, o);
    };
    auto state = [&](const Json& x, const std::string& p, AnimatorStateDesc& o) {
        return ReadState(r, x, p, o);
    };
    auto transition = [&](const Json& x, const std::string& p, AnimatorTransition& o) {
        return ReadTransition(r, c, x, p, o);
    };
    // States and parameters come first because both the default state and the transitions refer to
    // them by name.
    if (!ReadList(r, j, "parameters", c.parameters, param) ||
        !ReadList(r, j, "states", c.states, state))
        return false;
    if (c.states.empty()) return r.Fail("/states", "a controller needs at least one state");
    // Without a defaultState key the first state in the file is used; front() needs the check for
    // an empty list above.
    std::string def = c.states.front().name;
    if (!r.OptString(j, "", "defaultState", def)) return false;
    c.defaultState = c.FindState(def);
    if (c.defaultState < 0) return r.Fail("/defaultState", "no state named '" + def + "'");
    return ReadList(r, j, "transitions", c.transitions, transition);
}

}  // namespace

std::unique_ptr<AnimatorController> LoadAnimatorController(const std::string& fullPath,
                                                           std::string& error) {
    Json j;
    if (!content_json::ReadFile(fullPath, j, error)) return nullptr;
    std::string rel = content_json::RelativeToContent(fullPath);
    Reader r(rel);
    auto c = std::make_unique<AnimatorController>();
    std::string name;
    if (!ReadController(r, j, *c, name)) {
        error = r.error();
        // The partly filled controller is still owned by `c` and is destroyed here, so callers get
        // a complete one or null.
        return nullptr;
    }
    // The identity is set only when the file gives a name.
    if (!name.empty()) c->SetIdentity(rel, name);
    return c;
}

}  // namespace host
