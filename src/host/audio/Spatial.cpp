/*
 * Turns a voice's place relative to the listener into left and right gains. Spatialize adds a flat
 * share and a positional share weighted by the blend, taking the fade from DistanceGain, and
 * applies the volume last.
 */
#include "host/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace host {

float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloffMode mode) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    // Clamping the distance keeps the inverse rolloff from exceeding 1 or reaching 0: with min 1
    // and max 500, distance 10 gives 0.1 and 1000 gives 0.002.
    const float d = std::clamp(distance, lo, hi);
    if (mode == AudioRolloffMode::Linear) return hi > lo ? 1.0f - (d - lo) / (hi - lo) : 1.0f;
    return lo / d;
}

ChannelGains Spatialize(float volume, float spatialBlend, Vector3 position, float minDistance,
                        float maxDistance, AudioRolloffMode mode, Vector3 ear,
                        Quaternion earRotation) {
    constexpr float kMiddle = 0.70710678f;
    constexpr float kQuarterPi = 0.78539816f;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    ChannelGains g{kMiddle * (1 - blend), kMiddle * (1 - blend)};
    if (blend > 0) {
        const Vector3 to = position - ear;
        const float distance = to.magnitude();
        // -1 fully left .. 1 fully right; a voice inside the head sits in the middle.
        float pan = 0;
        if (distance > 1e-5f) pan = Vector3::Dot(to / distance, earRotation * Vector3::right());
        // Pan -1..1 becomes an angle of 0..pi/2, so pan 1 gives left 0 and right 1.
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * kQuarterPi;
        const float fade = blend * DistanceGain(distance, minDistance, maxDistance, mode);
        g.left += fade * std::cos(angle);
        g.right += fade * std::sin(angle);
    }
    g.left *= volume;
    g.right *= volume;
    return g;
}

}  // namespace host
