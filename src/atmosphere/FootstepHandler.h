#pragma once
// Footsteps of a walker driven by a navigation agent: while it moves faster than
// `myVelocity`, a random step of its ground's clip set plays as soon as the step
// before has ended, so the clip lengths set the rhythm and steps never overlap.
#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/reflect/Describe.h"

namespace host {
class AudioClip;
class AudioSource;
class NavMeshAgent;
}  // namespace host

class FootstepHandler : public host::Component {
public:
    /// Which clip set the ground under the walker calls for.
    enum class material : int32_t { indoor = 0, outdoor = 1 };

    float myVelocity = 2;  ///< units per second; steps sound only above it
    std::vector<host::AudioClip*> forestClips;
    std::vector<host::AudioClip*> concreteClips;
    material ground = material::indoor;

    void Start();
    void Update();

    static void Describe(host::reflect::TypeBuilder<FootstepHandler>& t);

private:
    host::AudioSource* audioSource = nullptr;
    host::NavMeshAgent* navAgent = nullptr;
};
