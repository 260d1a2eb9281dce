#pragma once
// JSON scene and prefab files -> objects and components.
//
// A scene (content/scenes/NAME.json) is {"objects": [object...]}. An object is
//   {"name", "tag", "layer", "active", "navigationStatic", "position", "rotation"
//    (Euler degrees), "scale", "components": [{"type": "X", "enabled": true, field: value...}],
//    "children": [object...]}
// or a prefab use {"prefab": "prefabs/P.json", ...object keys that override the
// prefab root..., "set": [{"path": "Head/Cam", "component": "Camera", "index": 0,
// "field": "fieldOfView", "value": 60}]} ("field": "enabled" switches the component
// itself). A prefab file is {"root": object}.
// References are paths from the scene root ("Player/Head/Cam"); inside a prefab
// they start with "./" (relative to the prefab's root, "." for the root itself).
// A component reference may be {"path": "...", "component": "Type", "index": n}.
//
// Every error names the file, the JSON path and what was expected; a scene with
// any error is refused whole, before a single object exists.
#include <memory>
#include <string>
#include <vector>

#include "host/core/Engine.h"

namespace host::scenefile {

/// Reads scenes from `<contentRoot>/scenes/<name>.json`.
class SceneFileSource : public SceneSource {
public:
    explicit SceneFileSource(std::string contentRoot) : root_(std::move(contentRoot)) {}
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) override;

private:
    std::string root_;
};

/// Reads and checks a scene document; `fileLabel` names it in error messages.
std::unique_ptr<PreparedScene> PrepareSceneText(const std::string& jsonText,
                                                const std::string& fileLabel,
                                                const std::string& contentRoot, std::string& error);

/// Reads `<contentRoot>/build.json` ({"scenes": ["MainMenu", ...]}), checks that every
/// scene file exists, and installs the build list and a scene source on the engine.
bool InstallBuild(Engine& engine, const std::string& contentRoot, std::string& error);

/// Builds a prefab at run time under `parent` (or as a root); null with `error` on failure.
GameObject* InstantiatePrefab(const std::string& contentRoot, const std::string& prefabPath,
                              Transform* parent, std::string& error);

/// Builds objects from a JSON snippet ({"objects": [...]}) into the active scene, with hooks
/// run as for a scene load (Awake/OnEnable after all exist). For tests and tools.
bool LoadObjectsFromText(const std::string& jsonText, const std::string& contentRoot,
                         std::string& error);

bool ReadFile(const std::string& path, std::string& out);
/// The same, with `error` saying why the file could not be read ("not found", ...).
bool ReadFile(const std::string& path, std::string& out, std::string& error);

}  // namespace host::scenefile
