#pragma once
// A lightning flash: the sky brightens (its "_Exposure" times three) and a thunder
// clip sounds; the flash ends when the lightning clip resets the sky, or when the
// component is disabled. Both operations are events of the lightning clip.
#include <vector>

#include "host/core/Component.h"

namespace host {
class AudioClip;
class AudioSource;
class Material;
}  // namespace host

class Lightning : public host::Component {
public:
    std::vector<host::AudioClip*> lightning;
    static constexpr float lightningExposureModi = 3.0f;

    void Start();
    void OnDisable();
    void PlayLightningSound();
    void ResetSkybox();

    float defaultExposureValue() const { return defaultExposure; }

private:
    void SetSkybox(bool _flash);

    host::AudioSource* lightningAudio = nullptr;
    float defaultExposure = 0.3f;
    /// The sky read at the first update: a scene unloading drops its render settings
    /// before this component is disabled, and the flash must still be undone on it.
    host::Material* sky = nullptr;
};
