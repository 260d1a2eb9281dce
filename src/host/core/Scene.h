#pragma once
// Scenes by build index and name, and the scene manager's static interface.
#include <string>
#include <string_view>
#include <vector>

namespace host {

class GameObject;

/// A handle to a loaded scene (a value; compare by handle).
struct Scene {
    int handle = 0;
    std::string name;
    int buildIndex = -1;

    bool IsValid() const { return handle != 0; }
    /// Root objects of the scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

class SceneManager {
public:
    /// Loads a scene of the build list by name at the start of the next frame,
    /// replacing the current one (objects kept by DontDestroyOnLoad stay).
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    /// Build index of a scene name; -1 when it is not in the build list.
    static int GetBuildIndexByName(std::string_view name);
};

}  // namespace host
