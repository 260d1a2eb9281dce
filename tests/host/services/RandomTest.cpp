/*
 * Checks the seeded random source through its static interface, so the tests share one generator
 * state and each test that draws from it seeds it first. Exact comparisons are kept for what a
 * seed fixes, such as pinned raw bits and repeated sequences. Range and distribution checks
 * instead run thousands of draws and test bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/services/Random.h"

using host::Random;

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 16; ++i) v.push_back(Random::Range(-5.0f, 5.0f));
        v.push_back(static_cast<float>(Random::Range(0, 1000)));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    // Pinned (checked against a separate xoshiro128** written from its paper), so a
    // change of generator, which would change every seeded run, is noticed.
    Random::InitState(1);
    const uint32_t first[] = {1695105466u, 1423115009u, 634581793u};
    for (uint32_t f : first) EXPECT_EQ(Random::NextBits(), f);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xffffffffu), 1.0f);
    EXPECT_EQ(Random::UnitFromBits(0x000000ffu), 0.0f) << "only the top 24 bits count";
    Random::InitState(7);
    // Both start at the wrong end, so the first draw already moves them towards real values.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        float u = Random::value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    // Reversed float bounds still give a value between the two, unlike the integer form below.
    float swapped = Random::Range(3.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 3.0f);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    Random::InitState(11);
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // 3000 draws over three values average 1000 each, so 800 leaves wide room for chance.
    for (int n : seen) EXPECT_GT(n, 800) << "roughly even";
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-1, 0), -1);
    // This span is 2^32 - 1, which does not fit in a signed 32-bit difference.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, PointsInAndOnTheUnitShapes) {
    Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
}

}  // namespace
