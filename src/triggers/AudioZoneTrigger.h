#pragma once
// An audio and visibility zone of the level. When the player's body enters, it
// can swap the ambient track and move the mixer to the zone's snapshot, and it
// queues the zone's objects with the level part's visibility handler, which
// shows the new zone and hides the old one once the player has left one zone
// and entered the next. Leaving changes no audio.
#include <vector>

#include "host/core/Component.h"

namespace host {
class AudioClip;
class AudioMixerSnapshot;
class AudioSource;
class Collider;
class GameObject;
}  // namespace host
class VisibleHandler;

class AudioZoneTrigger : public host::Component {
public:
    host::AudioMixerSnapshot* zone = nullptr;  ///< the mix of this zone
    float time = 0;                            ///< seconds of the move to `zone`
    host::AudioClip* ambientToPlay = nullptr;  ///< the zone's ambient track, or none
    host::AudioSource* ambientAudioSource = nullptr;
    std::vector<host::GameObject*> connectedElement;
    VisibleHandler* visibleHandler = nullptr;
    bool trackAudio = false;     ///< entering changes the audio
    bool forestSpecial = false;  ///< takes no part in the visibility handling

    void Start();
    void OnTriggerEnter(host::Collider& other);
    void OnTriggerExit(host::Collider& other);

    /// Queue `list` to be shown (Add) or hidden (Remove); nothing for a zone
    /// without connected objects.
    void AddToHandler(const std::vector<host::GameObject*>& list);
    void RemoveFromHandler(const std::vector<host::GameObject*>& list);

private:
    static bool IsPlayersBody(host::Collider& other);
};
