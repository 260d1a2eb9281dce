/*
 * Polls a walker's speed each frame and starts a randomly chosen step when the last one has ended.
 * Start takes the audio source from its own object and the agent from the object or its parents;
 * if either is absent, Update does nothing.
 */
#include "atmosphere/FootstepHandler.h"

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Random.h"

HOST_ENUM(FootstepHandler::material, {{"indoor", 0}, {"outdoor", 1}});
HOST_COMPONENT_DESCRIBED(FootstepHandler);

void FootstepHandler::Describe(host::reflect::TypeBuilder<FootstepHandler>& t) {
    t.Field("myVelocity", &FootstepHandler::myVelocity);
    t.Field("forestClips", &FootstepHandler::forestClips);
    t.Field("concreteClips", &FootstepHandler::concreteClips);
    t.Field("ground", &FootstepHandler::ground);
}

void FootstepHandler::Start() {
    audioSource = GetComponent<host::AudioSource>();
    navAgent = GetComponentInParent<host::NavMeshAgent>();
}

void FootstepHandler::Update() {
    if (!audioSource || !navAgent) return;
    // With the default threshold of 2, a speed of exactly 2 is silent. Slowing down starts no new
    // step but lets the current one finish.
    if (navAgent->velocity().magnitude() <= myVelocity || audioSource->isPlaying()) return;
    const auto& clips = ground == material::indoor ? concreteClips : forestClips;
    if (clips.empty()) return;  // the scene data owes this walker its steps
    // Fresh volume and pitch for each step keep repeated clips from sounding identical.
    audioSource->SetVolume(host::Random::Range(0.1f, 0.2f));
    audioSource->SetPitch(host::Random::Range(0.8f, 1.1f));
    audioSource->SetClip(clips[host::Random::Range(0, static_cast<int32_t>(clips.size()))]);
    audioSource->Play();
}
