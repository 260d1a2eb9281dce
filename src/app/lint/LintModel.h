#pragma once
// The scene file as lint sees it: the objects of the JSON document with prefab uses
// expanded as the scene loader expands them, each remembering where in which file
// it was written, paired with the object the loader built from it.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lint/Lint.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

namespace lint {

struct LintComponent {
    std::string type;
    std::string file, path;  ///< where its JSON object is written
    host::Component* live = nullptr;
};

struct LintObject {
    std::string name;
    std::string file, path;  ///< where the object (or the prefab use) is written
    LintObject* parent = nullptr;
    std::vector<LintComponent> components;
    std::vector<std::unique_ptr<LintObject>> children;
    host::GameObject* live = nullptr;
};

struct SceneModel {
    std::string file;  ///< "scenes/NAME.json"
    std::vector<std::unique_ptr<LintObject>> roots;
    std::map<const host::GameObject*, LintObject*> byObject;
    std::map<const host::Component*, LintComponent*> byComponent;
    std::map<const host::Component*, LintObject*> ownerOf;
};

/// Reads the scene document's object tree (prefabs expanded); false when it cannot be
/// read (the loader reports why).
bool ReadSceneModel(const std::string& contentDir, const std::string& file, SceneModel& model);

/// Pairs the model with the objects of the active scene, by names in order.
void PairWithScene(SceneModel& model);

/// Collects findings of one scene; `file` and `path` of the finding come from the model.
class Findings {
public:
    explicit Findings(std::vector<Finding>& out) : out_(out) {}
    void At(const std::string& file, const std::string& path, const std::string& message) {
        out_.push_back({file, path.empty() ? "/" : path, message});
    }
    /// At an object of the scene; one that comes from a prefab is reported at the prefab's
    /// use in the scene, naming its own place in the prefab too.
    void AtObject(const SceneModel& scene, const LintObject& o, const std::string& message);
    /// At a component's field; a component of a prefab is reported at the scene object
    /// that uses the prefab, naming the prefab's line too.
    void AtField(const SceneModel& scene, const LintObject& o, const LintComponent& c,
                 const std::string& field, const std::string& message);

private:
    std::vector<Finding>& out_;
};

/// A step of the walkthrough kept beside the content (content/walkthrough.json) in this
/// scene: something the player must get to.
struct Objective {
    std::string kind;  ///< "use", "puzzle", "look" or "zone"
    std::string path;  ///< the object, by its path from the scene root
    std::string file, where;
};

/// Checks of one loaded scene.
void CheckNames(const SceneModel& scene, Findings& f, const std::string& contentDir);
void CheckSpawnPoints(const SceneModel& scene, Findings& f);
void CheckProgress(const SceneModel& scene, Findings& f, const std::vector<Objective>& objectives);

/// Every (object, component) of the model whose component is a `T`, in file order.
template <class T>
std::vector<std::pair<LintObject*, T*>> ComponentsOf(const SceneModel& scene) {
    std::vector<std::pair<LintObject*, T*>> out;
    std::vector<LintObject*> todo;
    for (auto it = scene.roots.rbegin(); it != scene.roots.rend(); ++it) todo.push_back(it->get());
    while (!todo.empty()) {
        LintObject* o = todo.back();
        todo.pop_back();
        for (auto& c : o->components)
            if (auto* t = dynamic_cast<T*>(c.live)) out.push_back({o, t});
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it)
            todo.push_back(it->get());
    }
    return out;
}

}  // namespace lint
