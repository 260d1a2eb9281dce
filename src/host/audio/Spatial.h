#pragma once
// How loud a voice is in each ear: the one model of distance and panning that the
// headless output uses to mix and to report gains, so tests hear what a player
// would. The desktop output hands the same distances and rolloff to OpenAL Soft,
// which does the panning itself (with HRTF on headphones).
#include <cstdint>

#include "host/math/Quaternion.h"
#include "host/math/Vector.h"

namespace host {

/// How a positional voice fades between its min and max distance.
enum class AudioRolloffMode : int32_t {
    Logarithmic = 0,  ///< min / distance (an inverse rolloff), held below min and beyond max
    Linear = 1,       ///< straight from 1 at min to 0 at max
};

struct ChannelGains {
    float left = 0, right = 0;
};

/// Distance factor 0..1 of a positional voice `distance` units from the listener.
/// `minDistance` 0 counts as a tiny distance, not as silence.
float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloffMode mode);

/// Ear gains of a mono voice of `volume` (0..1, everything but distance applied)
/// at `position`, heard by a listener at `ear` turned by `earRotation`. A flat
/// voice (blend 0) sits in the middle; a positional one (blend 1) fades with
/// distance and pans by the side it is on, with equal power. The middle is
/// 1/sqrt(2) in each ear, so a voice straight ahead sounds as loud as a flat one.
ChannelGains Spatialize(float volume, float spatialBlend, Vector3 position, float minDistance,
                        float maxDistance, AudioRolloffMode mode, Vector3 ear,
                        Quaternion earRotation);

}  // namespace host
