/*
 * Fades interface elements after a delay and loads a scene when a message names one. Start begins
 * only the fade of kestrune: after 4 s it moves to alpha 1 over 2 s.
 */
#include "flow/IntroHandler.h"

#include "host/core/Scene.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

HOST_COMPONENT(IntroHandler) {
    t.Field("kestrune", &IntroHandler::kestrune);
    t.Field("presents", &IntroHandler::presents);
    t.Field("dunmoor", &IntroHandler::dunmoor);
    t.Message("loadNextScene", &IntroHandler::loadNextScene);
}

void IntroHandler::Start() {
    StartRoutine(UiFadeText(kestrune, 4, 2, 1));
}

void IntroHandler::loadNextScene(std::string _scene) {
    host::SceneManager::LoadScene(_scene);
}

host::Routine IntroHandler::UiFadeText(host::Text* _img, float _delay, float _time, float _alpha) {
    co_await host::Seconds(_delay);
    if (_img) _img->CrossFadeAlpha(_alpha, _time, false);
}

// With _toggleRayCastTarget set, the image stops taking pointer hits as the fade begins, not when
// it ends. The flag never turns hits back on.
host::Routine IntroHandler::UiFadeObject(host::Image* _img, float _delay, float _time, float _alpha,
                                         bool _toggleRayCastTarget) {
    co_await host::Seconds(_delay);
    if (!_img) co_return;
    _img->CrossFadeAlpha(_alpha, _time, false);
    if (_toggleRayCastTarget) _img->SetRaycastTarget(false);
}
