// The stick's picture: knob travel, fading, reset, and the text variant.
#include <array>
#include <string>

#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "studio/input/JoystickFixture.h"
#include "studio/input/UIDebugJoystickRef.h"
#include "studio/input/UIJoystickReference.h"

namespace studio_input_test {
namespace {

using Kestrune::InputSystem::UIDebugRepresentation::UIDebugJoystickRef;
using Kestrune::InputSystem::UIRepresentation::UIJoystickReference;

// Checks how a stick's drag is drawn, as a moving, fading knob and plate or as two axis texts. The
// stick holds the picture as its uiReference and pushes its state into it, so the tests move a
// finger and read the images or texts afterwards. Set-up order matters: the picture records the
// knob's rest position and both alphas when it is enabled, so those are set first, and the stick
// is made last with the picture already attached. The alpha rule and the number format are also
// tested directly, without an engine.
class PictureTest : public JoystickTest {
protected:
    host::Image* plate = nullptr;
    host::Image* knob = nullptr;
    UIJoystickReference* picture = nullptr;
    FollowableJoystick* stick = nullptr;

    void SetUp() override {
        JoystickTest::SetUp();
        host::GameObject* root = host::GameObject::Create("Picture");
        plate = host::GameObject::Create("Plate")->AddComponent<host::Image>();
        plate->transform()->SetParent(root->transform());
        plate->SetColor({1, 1, 1, 0.8f});
        host::GameObject* knobObject = host::GameObject::Create("Knob");
        knobObject->transform()->SetParent(root->transform());
        knobObject->AddComponent<host::RectTransform>()->anchoredPosition = {5, 7};
        knob = knobObject->AddComponent<host::Image>();
        knob->SetColor({1, 0, 0, 0.5f});
        // Both images must be assigned before the picture wakes, since enabling reads its rest
        // values from them.
        engine.BeginBatch();
        picture = root->AddComponent<UIJoystickReference>();
        picture->background = plate;
        picture->stick = knob;
        engine.EndBatch();
        stick = MakeStick([this](FollowableJoystick& j) { j.uiReference = picture; });
    }
    host::Vector2 KnobAt() const {
        return knob->GetComponent<host::RectTransform>()->anchoredPosition;
    }
};

TEST_F(PictureTest, EnablingRemembersRestPositionAndAlphas) {
    EXPECT_EQ(picture->startVector, Vector2(5, 7));
    EXPECT_FLOAT_EQ(picture->maxBackgroundAlpha, 0.8f);
    EXPECT_FLOAT_EQ(picture->maxStickAlpha, 0.5f);
}

TEST_F(PictureTest, KnobTravelsAndTheImagesOnlyFadeDuringADrag) {
    Drag({54, 0});
    const float out = 54 * 1.01f / 108;
    // The knob travels 30 units at full output: 0.505 * 30 = 15.15, added to the rest position 5,
    // gives 20.15.
    EXPECT_NEAR(KnobAt().x, 5 + out * 30, 1e-3f);
    EXPECT_FLOAT_EQ(KnobAt().y, 7);
    // The alpha falls as the output grows: 0.8 * (1 - 0.505) = 0.396 for the plate and 0.2475 for
    // the knob.
    EXPECT_NEAR(plate->color().a, 0.8f * (1 - out), 1e-5f);
    EXPECT_NEAR(knob->color().a, 0.5f * (1 - out), 1e-5f);
    // Fading touches alpha only; the tint set up for the knob survives.
    EXPECT_EQ(knob->color().r, 1.0f);

    // Coming back toward the anchor does not brighten the picture.
    Touch(0, TouchPhase::Moved, kAnchor + Vector2(30, 0));
    // At 30 px the output is about 0.281, which alone would give an alpha near 0.575; the lower
    // 0.396 is held instead.
    EXPECT_NEAR(plate->color().a, 0.8f * (1 - out), 1e-5f);
    // Releasing puts the knob back at rest at full alpha.
    Touch(0, TouchPhase::Ended, kAnchor + Vector2(30, 0));
    EXPECT_EQ(KnobAt(), Vector2(5, 7));
    EXPECT_FLOAT_EQ(plate->color().a, 0.8f);
    EXPECT_FLOAT_EQ(knob->color().a, 0.5f);
}

TEST_F(PictureTest, DisablingTheStickHidesThePicture) {
    stick->EnableJoystick(false);
    EXPECT_FALSE(plate->enabled());
    EXPECT_FALSE(knob->enabled());
    stick->EnableJoystick(true);
    EXPECT_TRUE(plate->enabled());

    // With this flag off, disabling the stick leaves its images showing.
    stick->disapearOnInactivity = false;
    stick->EnableJoystick(false);
    EXPECT_TRUE(plate->enabled());
}

TEST(UIJoystickReference, RightAlphaRule) {
    struct Case {
        float current, def, factor;
        bool allowLow;
        float expected;
    };
    // The target is def * factor. Without allowLow the result is the smaller of current and
    // target, so 0.2 stays 0.2 against a target of 0.3; with allowLow it may rise to 0.3.
    for (Case c : {Case{0.5f, 1, 0.3f, false, 0.3f}, Case{0.2f, 1, 0.3f, false, 0.2f},
                   Case{0.2f, 1, 0.3f, true, 0.3f}, Case{0.9f, 0.8f, 1, false, 0.8f}}) {
        EXPECT_FLOAT_EQ(UIJoystickReference::GetRightAlpha(c.current, c.def, c.factor, c.allowLow),
                        c.expected);
    }
    // Size is compared without sign, so -0.7 beats 0.3 and comes back positive.
    EXPECT_FLOAT_EQ(UIJoystickReference::GetLargestInput({-0.7f, 0.3f}), 0.7f);
}

TEST(UIDebugJoystickRef, FloatsInTheDefaultDecimalForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign, and very small values switch to an exponent of at least two
    // digits.
    for (Case c : {Case{0, "0"}, Case{-0.0f, "0"}, Case{1, "1"}, Case{-1, "-1"}, Case{0.5f, "0.5"},
                   Case{0.2525f, "0.2525"}, Case{1e-5f, "1E-05"}}) {
        std::array<char, 32> buffer;
        const int n = UIDebugJoystickRef::FormatFloat(c.value, buffer);
        // The string is built from the returned length, so the test does not depend on a
        // terminator in the buffer.
        EXPECT_EQ(std::string(buffer.data(), n), c.text) << c.value;
    }
}

TEST_F(JoystickTest, DebugPictureShowsTheAxesAsText) {
    host::GameObject* root = host::GameObject::Create("Debug");
    auto* hori = host::GameObject::Create("H")->AddComponent<host::Text>();
    auto* verti = host::GameObject::Create("V")->AddComponent<host::Text>();
    auto* debug = root->AddComponent<UIDebugJoystickRef>();
    debug->horiText = hori;
    debug->vertiText = verti;
    FollowableJoystick* s = MakeStick([&](FollowableJoystick& j) { j.uiReference = debug; });
    Drag({-108, 0});
    EXPECT_EQ(hori->text(), "-1");
    EXPECT_EQ(verti->text(), "0");
    Touch(0, TouchPhase::Ended, kAnchor);
    // Release empties the texts, so a shown "0" means a drag with no deflection on that axis, not
    // an idle stick.
    EXPECT_EQ(hori->text(), "");
    EXPECT_EQ(verti->text(), "");
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
}

}  // namespace
}  // namespace studio_input_test
