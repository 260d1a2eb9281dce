#pragma once
// Drives the loading scene, passed through before every chapter: shows the waiting
// picture, or after Continue the panel with the picture of the save point, waits
// one second and loads the chapter whose index the game master holds.
#include <optional>
#include <string>

#include "host/core/Component.h"
#include "host/core/Routine.h"
#include "host/reflect/Describe.h"

namespace host {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace host
class GameMasterScript;

class LoadingScript : public host::Component {
public:
    host::Text* loadingInc = nullptr;
    host::Text* loadingInfo = nullptr;
    bool showProgressScreen = false;
    host::GameObject* skull = nullptr;
    host::GameObject* progressPanel = nullptr;
    host::Image* progressPic = nullptr;

    static void Describe(host::reflect::TypeBuilder<LoadingScript>& t);
    void Awake();
    void Start();

    /// The picture "Screens/" + part, or null when there is none. A part that is not a
    /// plain name (separators, "..") never reaches outside the content folder.
    static host::Sprite* ScreenPicture(const std::optional<std::string>& part);

private:
    host::Routine NextLevel();
    host::Routine DeadPlayer();
    void LoadNextScene();

    GameMasterScript* master = nullptr;
};
