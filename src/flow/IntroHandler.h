#pragma once
// The studio intro: the studio's name fades in; the scene data decides when the
// intro ends (it calls loadNextScene), and the game master lets the player skip it.
#include <string>

#include "host/core/Component.h"
#include "host/core/Routine.h"

namespace host {
class Image;
class Text;
}  // namespace host

class IntroHandler : public host::Component {
public:
    host::Text* kestrune = nullptr;
    host::Text* presents = nullptr;
    host::Image* dunmoor = nullptr;

    void Start();
    /// Loads a scene by name (without the game master's loading guard).
    void loadNextScene(std::string _scene);
    host::Routine UiFadeText(host::Text* _img, float _delay, float _time, float _alpha);
    host::Routine UiFadeObject(host::Image* _img, float _delay, float _time, float _alpha,
                               bool _toggleRayCastTarget);
};
