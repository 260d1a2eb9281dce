#pragma once
// The ears of the scene (usually on the camera): the first enabled listener's
// pose is handed to the output for positional sound. The static members are the
// global pause and master volume of the current engine.
#include "host/core/Component.h"
#include "host/reflect/Describe.h"

namespace host {

class AudioListener : public Component {
public:
    /// Global pause: every source (but those ignoring it) holds where it is.
    static bool pause();
    static void SetPause(bool p);
    /// Master volume 0..1.
    static float volume();
    static void SetVolume(float v);

    void OnEnable();
    void OnDisable();

    static void Describe(reflect::TypeBuilder<AudioListener>& t);
};

}  // namespace host
