#pragma once
// Facilities (physics, navigation, animation, audio, input ...) attach to the
// engine as services: created on first use, called at the frame phases they
// subscribe to, destroyed with the engine after every object is gone.
namespace host {

enum class FramePhase : int {
    BeginFrame = 0,  ///< after a pending scene load: input is read here
    FixedStep,       ///< after FixedUpdate in each physics step: physics and trigger contacts
    Animation,       ///< clip players and clip events
    Navigation,      ///< navigation agents
    Audio,           ///< sources, fades, one-shots
    Draw,            ///< rendering (desktop backend)
    EndFrame,        ///< after destroys
    Count
};

class Service {
public:
    virtual ~Service() = default;
    virtual void OnPhase(FramePhase) {}
    /// The current scene's objects are about to be destroyed for a new scene.
    virtual void OnSceneUnloading() {}
    /// A new scene has been built and its objects have had Awake and OnEnable.
    virtual void OnSceneLoaded() {}
};

}  // namespace host
