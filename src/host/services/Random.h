#pragma once
// The run's one random generator (xoshiro128**, seeded through SplitMix64), so a
// run with the same seed draws the same numbers on every machine and library.
#include <array>
#include <cstdint>

#include "host/math/Vector.h"

namespace host {

class Random {
public:
    /// Restarts the sequence for `seed`.
    static void InitState(uint32_t seed);
    /// Uniform in [min, max], both ends included (swapped bounds are allowed).
    static float Range(float min, float max);
    /// Uniform in [min, max): the upper end is excluded; min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// A point in (or on) the unit sphere, uniformly over its volume.
    static Vector3 insideUnitSphere();
    /// A point on the unit sphere, uniformly over its surface.
    static Vector3 onUnitSphere();
    /// A point in (or on) the unit circle, uniformly over its area.
    static Vector2 insideUnitCircle();

    /// The raw generator state, to store and restore a sequence.
    using State = std::array<uint32_t, 4>;
    static State state() { return state_; }
    static void SetState(const State& s) { state_ = s; }
    /// The next 32 raw bits.
    static uint32_t NextBits();
    /// How 32 raw bits become value(): 0 gives exactly 0, all ones exactly 1.
    static float UnitFromBits(uint32_t bits);

private:
    static inline State state_ = {0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x85a308d3u};
};

}  // namespace host
