#pragma once
// Captions for sounds, with the side they come from ("[A sharp sting, behind]"),
// while the subtitles setting is on. A clip is captioned when the localization
// table has the term "Subtitles/<clip name>"; positional sounds (spatial blend of a
// half or more) get their direction from the main camera's view.
#include <string>

#include "host/core/Component.h"

namespace host {
class AudioClip;
class AudioSource;
class Text;
}  // namespace host

class SoundSubtitles : public host::Component {
public:
    host::Text* caption = nullptr;  ///< where the caption shows
    float showSeconds = 2.5f;       ///< how long a caption stays (game time)

    /// The caption for a clip from a source, or empty when the clip has none.
    static std::string CaptionFor(const host::AudioSource& _source, const host::AudioClip& _clip);

    void Awake();
    void Update();
    void OnDestroy();

private:
    void OnSound(const host::AudioSource& _source, const host::AudioClip& _clip);
    int connection = 0;
    float left = 0;
};
