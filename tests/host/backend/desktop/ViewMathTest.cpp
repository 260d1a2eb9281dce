#include <gtest/gtest.h>

#include "host/backend/desktop/ViewMath.h"

using namespace host;
using namespace host::desktop;

namespace {

/// Normalised device coordinates of a world point, and its clip w.
struct Ndc {
    float x, y, z, w;
};
Ndc Project(Vector3 eye, Quaternion rot, Vector3 p, float fov = 60, float aspect = 1) {
    const Mat4 m = Perspective(fov, aspect, 0.5f, 100.0f) * ViewMatrix(eye, rot);
    auto c = m.Apply(p);
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3]};
}

TEST(ViewMath, TheLeftHandedWorldLandsTheRightWayRoundOnScreen) {
    struct Case {
        const char* what;
        Vector3 eye, euler, point;
        float x, y;  // expected sign of the screen position (0: centre)
    };
    const Case cases[] = {
        {"ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0, 0},
        {"+X is right", {0, 0, 0}, {0, 0, 0}, {3, 0, 10}, 1, 0},
        {"+Y is up", {0, 0, 0}, {0, 0, 0}, {0, 3, 10}, 0, 1},
        {"turned right (yaw 90) looks down +X", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 0, 0},
        {"then +Z is on the left", {0, 0, 0}, {0, 90, 0}, {10, 0, 3}, -1, 0},
        {"pitch 30 looks down", {0, 0, 0}, {30, 0, 0}, {0, -5.7735f, 10}, 0, 0},
        {"the eye's position is taken away", {5, 1, -2}, {0, 0, 0}, {5, 1, 8}, 0, 0},
    };
    for (const Case& c : cases) {
        Ndc n = Project(c.eye, Quaternion::Euler(c.euler), c.point);
        EXPECT_GT(n.w, 0) << c.what;
        EXPECT_LT(std::abs(n.z), 1.0f) << c.what;
        for (auto [got, want] : {std::pair{n.x, c.x}, std::pair{n.y, c.y}}) {
            if (want == 0)
                EXPECT_NEAR(got, 0, 1e-4f) << c.what;
            else
                EXPECT_GT(got * want, 0.01f) << c.what;
        }
    }
    EXPECT_LT(Project({}, {}, {0, 0, -10}).w, 0) << "behind the camera is clipped";
}

TEST(ViewMath, DepthRunsFromTheNearToTheFarPlaneAndTheFieldOfViewFillsTheHeight) {
    EXPECT_NEAR(Project({}, {}, {0, 0, 0.5f}).z, -1, 1e-5f);
    EXPECT_NEAR(Project({}, {}, {0, 0, 100}).z, 1, 1e-4f);
    EXPECT_LT(Project({}, {}, {0, 0, 5}).z, Project({}, {}, {0, 0, 6}).z);
    // Half the vertical field of view up is the top edge; the same angle right on a
    // 2:1 screen is half way to the right edge.
    const float t = std::tan(30.0f * 3.14159265f / 180.0f) * 10;
    EXPECT_NEAR(Project({}, {}, {0, t, 10}, 60, 2).y, 1, 1e-4f);
    EXPECT_NEAR(Project({}, {}, {t, 0, 10}, 60, 2).x, 0.5f, 1e-4f);
}

}  // namespace
