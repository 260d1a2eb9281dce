/*
 * Builds a tree of a scene's objects from its JSON, ties it to the objects loaded from the same
 * scene, and turns findings into places in that JSON. ReadSceneModel has to come first, since it
 * fills the roots; PairWithScene then sets the live pointers and the lookup maps, and needs the
 * scene loaded and active. Findings climbs the parent links from something written in a prefab to
 * the scene object that uses the prefab.
 */
#include "app/lint/LintModel.h"

#include "host/core/Engine.h"
#include "host/core/Transform.h"
#include "host/scenefile/SceneFiles.h"

namespace lint {

using nlohmann::json;

namespace {

class ModelReader {
public:
    explicit ModelReader(std::string root) : root_(std::move(root)) {}

    // A prefab use is read in two layers onto the same object: the prefab's root first, then what
    // the use itself writes. A name in the use thus wins over the prefab's, and its components and
    // children follow those of the prefab. False at any level fails the whole read.
    bool Object(const json& j, const std::string& file, const std::string& path, LintObject& o,
                int depth) {
        // Each child level and each prefab entered adds to the depth, so a prefab that contains
        // itself ends here instead of recursing without end.
        if (depth > 64 || !j.is_object()) return false;
        o.file = file;
        o.path = path;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) return false;
            std::string rel = j["prefab"].get<std::string>();
            std::string text;
            if (!host::scenefile::ReadFile(root_ + "/" + rel, text)) return false;
            json doc = json::parse(text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object() || !doc.contains("root")) return false;
            if (!Body(doc["root"], rel, "/root", o, depth + 1)) return false;
        }
        return Body(j, file, path, o, depth);
    }

private:
    bool Body(const json& j, const std::string& file, const std::string& path, LintObject& o,
              int depth) {
        if (!j.is_object()) return false;
        if (j.contains("name") && j["name"].is_string()) o.name = j["name"].get<std::string>();
        // Pairing goes by name, so an object that neither layer names still needs one.
        if (o.name.empty()) o.name = "GameObject";
        if (j.contains("components") && j["components"].is_array()) {
            const json& cs = j["components"];
            for (size_t i = 0; i < cs.size(); ++i) {
                LintComponent c;
                c.type = cs[i].value("type", std::string{});
                c.file = file;
                c.path = path + "/components/" + std::to_string(i);
                o.components.push_back(std::move(c));
            }
        }
        if (j.contains("children") && j["children"].is_array()) {
            const json& ch = j["children"];
            for (size_t i = 0; i < ch.size(); ++i) {
                auto child = std::make_unique<LintObject>();
                child->parent = &o;
                if (!Object(ch[i], file, path + "/children/" + std::to_string(i), *child,
                            depth + 1))
                    return false;
                o.children.push_back(std::move(child));
            }
        }
        return true;
    }

    std::string root_;
};

// Entries that find no live counterpart keep a null `live` and stay out of the maps; ComponentsOf
// passes over them because their cast gives null.
void Pair(SceneModel& model, LintObject& o, host::GameObject* go) {
    o.live = go;
    model.byObject[go] = &o;
    // Components in the order they were attached; a type's n-th entry is its n-th instance.
    std::vector<bool> taken(go->components().size(), false);
    for (auto& c : o.components) {
        const auto& live = go->components();
        // For entries A, B, A beside live components A, A, B, the first A takes index 0, B takes 2
        // and the second A takes 1.
        for (size_t i = 0; i < live.size(); ++i) {
            if (taken[i] || live[i]->type().name != c.type) continue;
            taken[i] = true;
            c.live = live[i].get();
            model.byComponent[c.live] = &c;
            model.ownerOf[c.live] = &o;
            break;
        }
    }
    const auto& kids = go->transform()->children();
    std::vector<bool> used(kids.size(), false);
    // Siblings of the same name pair in their order. A child without a match leaves its whole
    // subtree unpaired.
    for (auto& child : o.children) {
        for (size_t i = 0; i < kids.size(); ++i) {
            if (used[i] || kids[i]->gameObject()->name() != child->name) continue;
            used[i] = true;
            Pair(model, *child, kids[i]->gameObject());
            break;
        }
    }
}

}  // namespace

bool ReadSceneModel(const std::string& contentDir, const std::string& file, SceneModel& model) {
    model.file = file;
    std::string text;
    if (!host::scenefile::ReadFile(contentDir + "/" + file, text)) return false;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") ||
        !doc["objects"].is_array())
        return false;
    ModelReader reader(contentDir);
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        auto o = std::make_unique<LintObject>();
        if (!reader.Object(objects[i], file, "/objects/" + std::to_string(i), *o, 0)) return false;
        model.roots.push_back(std::move(o));
    }
    return true;
}

void PairWithScene(SceneModel& model) {
    std::vector<host::GameObject*> roots =
        host::Engine::Current().activeScene().GetRootGameObjects();
    std::vector<bool> used(roots.size(), false);
    for (auto& r : model.roots) {
        for (size_t i = 0; i < roots.size(); ++i) {
            if (used[i] || roots[i]->name() != r->name) continue;
            used[i] = true;
            Pair(model, *r, roots[i]);
            break;
        }
    }
}

namespace {

/// The object itself, or the prefab use in the scene that it comes from.
const LintObject& InScene(const SceneModel& scene, const LintObject& o) {
    // An object written in the scene file is returned as it is, even below a prefab use. The climb
    // passes through nested prefabs until the file changes to the scene's.
    const LintObject* at = &o;
    while (at->file != scene.file && at->parent) at = at->parent;
    return *at;
}

}  // namespace

void Findings::AtObject(const SceneModel& scene, const LintObject& o, const std::string& message) {
    const LintObject& at = InScene(scene, o);
    if (&at == &o)
        At(o.file, o.path, message);
    else
        At(at.file, at.path, message + " (" + o.file + ": " + o.path + ")");
}

void Findings::AtField(const SceneModel& scene, const LintObject& o, const LintComponent& c,
                       const std::string& field, const std::string& message) {
    std::string tail = field.empty() ? "" : "/" + field;  // field names hold no "/" or "~"
    // The component's own file decides, not the object's: a component that the scene adds to a
    // prefab use is written in the scene and is reported there directly.
    if (c.file == scene.file) {
        At(c.file, c.path + tail, message);
        return;
    }
    const LintObject& at = InScene(scene, o);
    At(at.file, at.path, message + " (" + c.file + ": " + c.path + tail + ")");
}

}  // namespace lint
