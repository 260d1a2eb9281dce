/*
 * Reads the walkthrough's JSON into menu clicks and chapters of steps, checking it strictly, and
 * finds a chapter by its scene. Load passes the file's text to Parse, which works down through
 * Clicks and Step to the small checks Need, Text and Seconds. These throw Fail with the place of
 * the bad entry; Parse catches it, so a caller sees only false, an error text and an emptied
 * result.
 */
#include "app/Walkthrough.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

std::string WalkStep::Label() const {
    switch (what) {
        case Do::Use: return "use " + path;
        case Do::Puzzle: return "puzzle " + path;
        case Do::Look: return "look at " + path;
        case Do::Zone: return "walk into " + path;
        case Do::Wait: {
            // A scene takes precedence over seconds. The stream below prints 2.5 as "wait 2.5 s",
            // where std::to_string would give 2.500000.
            if (!scene.empty()) return "wait for " + scene;
            std::ostringstream s;
            s << "wait " << seconds << " s";
            return s.str();
        }
    }
    return "?";
}

// The pointer leads into chapters and holds only while that vector is unchanged. Parse lets two
// chapters name the same scene; the first one is found. Null when there is none.
const ChapterWalk* Walkthrough::Chapter(const std::string& scene) const {
    for (const ChapterWalk& c : chapters)
        if (c.scene == scene) return &c;
    return nullptr;
}

// When the file cannot be opened, out keeps what it had; Parse, once reached, empties it first.
bool Walkthrough::Load(const std::string& path, Walkthrough& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the walkthrough " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

namespace {

struct Fail {
    std::string what;
};

const json& Need(const json& j, const char* key, const std::string& where) {
    // The check must come first, since reading a missing key of a const object is undefined. A
    // value that is no object contains nothing and so fails here as well. The returned reference
    // lives as long as the document.
    if (!j.contains(key)) throw Fail{where + ": " + key + " is missing"};
    return j[key];
}

std::string Text(const json& j, const std::string& where) {
    // The type is tested before the value is taken: get would throw the library's own exception on
    // a number, and Parse catches only Fail.
    if (!j.is_string() || j.get<std::string>().empty())
        throw Fail{where + ": expected a non-empty text"};
    return j.get<std::string>();
}

double Seconds(const json& j, const std::string& where) {
    if (!j.is_number() || j.get<double>() < 0) throw Fail{where + ": expected seconds (>= 0)"};
    return j.get<double>();
}

std::vector<MenuClick> Clicks(const json& j, const std::string& where) {
    if (!j.is_array()) throw Fail{where + ": expected a list of button paths"};
    std::vector<MenuClick> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        // A plain path is a click that must succeed; the object form can mark it as optional and
        // defaults to false.
        if (j[i].is_string()) {
            out.push_back({Text(j[i], at), false});
        } else if (j[i].is_object()) {
            MenuClick c{Text(Need(j[i], "click", at), at + "/click"), false};
            if (j[i].contains("optional")) {
                if (!j[i]["optional"].is_boolean())
                    throw Fail{at + "/optional: expected true or false"};
                c.optional = j[i]["optional"].get<bool>();
            }
            out.push_back(c);
        } else {
            throw Fail{at + ": expected a button path or {\"click\": ..., \"optional\": true}"};
        }
    }
    return out;
}

WalkStep Step(const json& j, const std::string& at) {
    if (!j.is_object()) throw Fail{at + ": expected an object"};
    WalkStep s;
    // Counts the kinds found, so that both an empty step (0) and one with "use" and "look"
    // together (2) are refused below.
    int kinds = 0;
    static const std::pair<const char*, WalkStep::Do> kKinds[] = {{"use", WalkStep::Do::Use},
                                                                  {"puzzle", WalkStep::Do::Puzzle},
                                                                  {"look", WalkStep::Do::Look},
                                                                  {"zone", WalkStep::Do::Zone},
                                                                  {"wait", WalkStep::Do::Wait}};
    for (const auto& [key, what] : kKinds) {
        if (!j.contains(key)) continue;
        ++kinds;
        s.what = what;
        const std::string where = at + "/" + key;
        // "wait" has two forms: "wait": 3 sets seconds to 3, "wait": "Hall" sets the scene to wait
        // for. The other kinds take an object path.
        if (what != WalkStep::Do::Wait)
            s.path = Text(j[key], where);
        else if (j[key].is_string())
            s.scene = Text(j[key], where);
        else
            s.seconds = Seconds(j[key], where);
    }
    if (kinds != 1) throw Fail{at + ": give exactly one of use, puzzle, look, zone, wait"};
    // A second pass, because "for" is allowed only with "look" and the kind must be known by then.
    // Refusing unknown keys catches a misspelt "timeout", which would otherwise quietly leave the
    // default of 120.
    for (const auto& [key, value] : j.items()) {
        if (key == "use" || key == "puzzle" || key == "look" || key == "zone" || key == "wait" ||
            key == "comment")
            continue;
        if (key == "timeout") {
            s.timeout = Seconds(value, at + "/timeout");
        } else if (key == "for" && s.what == WalkStep::Do::Look) {
            s.seconds = Seconds(value, at + "/for");
        } else {
            throw Fail{at + ": unknown key " + key};
        }
    }
    return s;
}

}  // namespace

bool Walkthrough::Parse(const std::string& text, const std::string& name, Walkthrough& out,
                        std::string& error) {
    out = {};
    // With exceptions turned off, bad JSON comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = name + ": not a JSON object";
        return false;
    }
    try {
        out.newGame = Clicks(Need(j, "newGame", name), name + ": newGame");
        out.continueAt = Clicks(Need(j, "continue", name), name + ": continue");
        // The one optional list at this level. Only the paths are kept, so an "optional" mark has
        // no effect here.
        if (j.contains("dismiss"))
            for (const MenuClick& c : Clicks(j["dismiss"], name + ": dismiss"))
                out.dismiss.push_back(c.path);
        const json& chapters = Need(j, "chapters", name);
        if (!chapters.is_array() || chapters.empty())
            throw Fail{name + ": chapters: expected a list of chapters"};
        for (size_t c = 0; c < chapters.size(); ++c) {
            const std::string at = name + ": chapters[" + std::to_string(c) + "]";
            ChapterWalk walk;
            walk.scene = Text(Need(chapters[c], "scene", at), at + "/scene");
            const json& steps = Need(chapters[c], "steps", at);
            if (!steps.is_array() || steps.empty()) throw Fail{at + "/steps: expected a list"};
            for (size_t i = 0; i < steps.size(); ++i)
                walk.steps.push_back(Step(steps[i], at + "/steps[" + std::to_string(i) + "]"));
            out.chapters.push_back(std::move(walk));
        }
    } catch (const Fail& f) {
        error = f.what;
        // Chapters read before the bad entry are dropped, so a caller never gets half a
        // walkthrough.
        out = {};
        return false;
    }
    return true;
}
