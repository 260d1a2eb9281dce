/*
 * Turns scene JSON into game objects in two stages. PrepareDocument scans and checks a whole
 * document into specs with SpecParser, and Instantiate later creates the objects and then fills in
 * the references between them. Scene loads, prefabs built at run time and snippets all go through
 * PrepareDocument, so they share its checks and messages. InstallBuild checks the build list and
 * gives the engine a SceneFileSource that prepares scenes by name.
 */
#include "host/scenefile/SceneFiles.h"

#include <sys/stat.h>

#include "host/core/AssetCache.h"
#include "host/core/FileText.h"
#include "host/core/Log.h"
#include "host/core/Text.h"
#include "host/reflect/JsonText.h"
#include "host/render/RenderSettings.h"
#include "host/scenefile/SceneSpec.h"

namespace host::scenefile {

bool ReadFile(const std::string& path, std::string& out) {
    std::string error;
    return ReadRegularFile(path, out, error);
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    return ReadRegularFile(path, out, error);
}

namespace {

class PreparedSpecs : public PreparedScene {
public:
    // Owns the spec trees. `links` points into them, so they must live until Instantiate has
    // finished.
    std::vector<std::unique_ptr<ObjectSpec>> roots;
    std::vector<ObjectLink> links;
    Transform* parent = nullptr;
    // Stays null when the document lists no objects.
    GameObject* firstBuilt = nullptr;
    bool hasRenderSettings = false;
    RenderSettingsData renderSettings;

    // Good for one run: Build moves the component instances out of the specs, so a second run
    // would have none to attach.
    void Instantiate() override {
        // Without a "renderSettings" member the current settings stay as they are, so a spawned
        // prefab does not reset the scene's fog or sky.
        if (hasRenderSettings) RenderSettings::Current() = renderSettings;
        for (auto& r : roots) Build(*r, parent);
        // Links wait until every root is built, because a reference may name an object that comes
        // later in the file and whose `built` is still null before that.
        for (ObjectLink& l : links) {
            // Event targets carry no type, so this case must be tested before `l.type` is read.
            if (l.call) {
                l.call->target = l.target->built;
            } else if (l.type->kind == reflect::FieldKind::ObjectRef) {
                l.type->assignObject(l.field, l.target->built);
            } else {
                l.type->assignTransform(l.field, l.target->built->transform());
            }
        }
        if (!roots.empty()) firstBuilt = roots.front()->built;
    }

private:
    void Build(ObjectSpec& s, Transform* parentT) {
        Engine& engine = Engine::Current();
        GameObject* go = engine.CreateObject(s.name, parentT);
        s.built = go;
        go->SetTag(s.tag);
        go->SetLayer(s.layer);
        go->SetNavigationStatic(s.navigationStatic);
        Transform* t = go->transform();
        t->SetLocalPosition(s.position);
        t->SetLocalEulerAngles(s.rotation);
        t->SetLocalScale(s.scale);
        go->SetActive(s.active);
        for (auto& c : s.components) {
            // Moving the pointer leaves the component itself at its address, which the field
            // addresses kept in `links` rely on.
            Component* comp = go->Attach(std::move(c.instance), *c.info->type);
            if (!c.enabled) comp->SetEnabled(false);
        }
        for (auto& child : s.children) Build(*child, t);
    }
};

std::unique_ptr<PreparedSpecs> PrepareDocument(std::string_view text, const std::string& file,
                                               const std::string& root, std::string& error) {
    // Deferred references keep values of this scan, so it has to stay alive until
    // ResolveReferences is done.
    json_text::JsonScan scan;
    if (!scan.Scan(text, file, error)) return nullptr;
    const JsonValue doc = scan.root();
    if (!doc.is_object() || !doc.contains("objects")) {
        error = file + ": /: expected {\"objects\": [...]}";
        return nullptr;
    }
    // A misspelled key such as "renderSetings" is reported here instead of being ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it.keyValue().Equals("objects") && !it.keyValue().Equals("renderSettings")) {
            error = file + ": /" + PointerKey(it.key()) + ": unknown scene key";
            return nullptr;
        }
    auto prepared = std::make_unique<PreparedSpecs>();
    if (const JsonValue rs = doc.find("renderSettings"); rs.valid()) {
        prepared->hasRenderSettings = true;
        if (!RenderSettings::Parse(rs.ToDocument(), file, prepared->renderSettings, error))
            return nullptr;
    }
    SpecParser parser(root);
    // References are resolved after the whole tree is parsed, since a path may name an object
    // further down the file.
    if (!parser.ParseObjects(doc["objects"], ValuePath(file, "/objects"), prepared->roots) ||
        !parser.ResolveReferences(prepared->roots)) {
        error = parser.error();
        return nullptr;
    }
    // The links point at specs held by unique_ptr, so handing over the vectors does not move what
    // they point at.
    prepared->links = std::move(parser.links());
    return prepared;
}

}  // namespace

std::unique_ptr<PreparedScene> PrepareSceneText(const std::string& jsonText,
                                                const std::string& fileLabel,
                                                const std::string& contentRoot,
                                                std::string& error) {
    return PrepareDocument(jsonText, fileLabel, contentRoot, error);
}

std::unique_ptr<PreparedScene> SceneFileSource::Prepare(const std::string& name,
                                                        std::string& error) {
    std::string rel = "scenes/" + name + ".json";
    std::string text, why;
    if (!ReadRegularFile(root_ + "/" + rel, text, why)) {
        error = rel + ": scene file " + why;
        return nullptr;
    }
    return PrepareDocument(text, rel, root_, error);
}

// The engine and the asset cache are touched only after the whole list has passed, so a false
// return leaves both as they were.
bool InstallBuild(Engine& engine, const std::string& contentRoot, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(contentRoot + "/build.json", text, why)) {
        error = "build.json: " + why + " (in " + text::SafeUtf8(contentRoot) + ")";
        return false;
    }
    nlohmann::json doc;
    if (!json_text::Parse(text, "build.json", doc, error)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() ||
        doc.size() != 1) {
        error = "build.json: /: expected {\"scenes\": [names...]}";
        return false;
    }
    if (doc["scenes"].empty()) {
        error =
            "build.json: /scenes: the build lists no scene; the first one is the one that starts";
        return false;
    }
    std::vector<std::string> names;
    const nlohmann::json& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string()) {
            error = "build.json: /scenes/" + std::to_string(i) + ": expected a scene name";
            return false;
        }
        std::string name = scenes[i].get<std::string>();
        // Scene files sit directly in scenes/, so a name with a slash, such as "ui/Menu", is
        // refused even when it is a valid relative path.
        if (!AssetCache::IsSafeRelativePath(name) || name.find('/') != std::string::npos) {
            error = "build.json: /scenes/" + std::to_string(i) +
                    ": expected a plain scene name, not " + text::Quote(name);
            return false;
        }
        struct stat st {};
        const std::string scene = contentRoot + "/scenes/" + name + ".json";
        // stat follows symbolic links, so a link to a regular file passes the check below.
        if (::stat(scene.c_str(), &st) != 0) {
            error = "build.json: /scenes/" + std::to_string(i) + ": scene file scenes/" + name +
                    ".json is missing";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "build.json: /scenes/" + std::to_string(i) + ": scenes/" + name +
                    ".json is not a regular file";
            return false;
        }
        names.push_back(std::move(name));
    }
    engine.SetBuildList(std::move(names));
    engine.SetSceneSource(std::make_unique<SceneFileSource>(contentRoot));
    AssetCache::Get().SetRoot(contentRoot);
    return true;
}

GameObject* InstantiatePrefab(const std::string& contentRoot, const std::string& prefabPath,
                              Transform* parent, std::string& error) {
    // Wraps the path in a one-object scene, {"objects": [{"prefab": path}]}, so the prefab gets
    // the same parsing, scoping and limits as one used in a scene file.
    const nlohmann::json use = {
        {"objects", nlohmann::json::array({nlohmann::json{{"prefab", prefabPath}}})}};
    auto prepared =
        PrepareDocument(use.dump(), "(instantiate " + prefabPath + ")", contentRoot, error);
    if (!prepared) return nullptr;
    // Must be set before Instantiate, which passes it to each root.
    prepared->parent = parent;
    Engine& engine = Engine::Current();
    engine.BeginBatch();
    prepared->Instantiate();
    engine.EndBatch();
    return prepared->firstBuilt;
}

bool LoadObjectsFromText(const std::string& jsonText, const std::string& contentRoot,
                         std::string& error) {
    auto prepared = PrepareDocument(jsonText, "(snippet)", contentRoot, error);
    if (!prepared) return false;
    Engine& engine = Engine::Current();
    // The batch also covers the linking step, so hooks that run once it ends find their references
    // filled in.
    engine.BeginBatch();
    prepared->Instantiate();
    engine.EndBatch();
    return true;
}

}  // namespace host::scenefile
