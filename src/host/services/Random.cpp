/*
 * Draws all its numbers from one static state that NextBits advances; the floats, integers and
 * points are built on top of it. Since callers share the state, an extra draw anywhere shifts what
 * later callers get. The point functions retry until a candidate fits, so they use a varying
 * number of draws.
 */
#include "host/services/Random.h"

#include <cmath>

namespace host {

namespace {
// `k` must be 1 to 31: at 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t s = seed;
    uint64_t a = SplitMix(s), b = SplitMix(s);
    state_ = {uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)};
    // From an all-zero state the steps below would yield zero forever.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // never all zero
}

uint32_t Random::NextBits() {
    State& s = state_;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes; the order of the steps below defines the sequence.
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::value() {
    return UnitFromBits(NextBits());
}

float Random::Range(float min, float max) {
    float v = min + (max - min) * value();
    // Rounding may step past an end for wide ranges; keep the promise of the bounds.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

int32_t Random::Range(int32_t min, int32_t max) {
    // Returns without drawing, so an empty range does not advance the sequence.
    if (max <= min) return min;
    // Widened first, as the full int32 range spans 4294967295, too much for an int32 subtraction.
    // With Range(0, 10), bits of 0x80000000 pick 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift maps 32 bits onto the span without the bias of a modulo.
    uint64_t pick = (static_cast<uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Corners of the cube are thrown away rather than scaled inwards, which would spoil the
        // uniform density.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.sqrMagnitude();
        // Points too near the centre are redrawn, avoiding a division by almost zero.
        if (m > 1e-6f) return p / std::sqrt(m);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace host
