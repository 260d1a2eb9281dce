// The darkness overlay: at once, through its clip, and for a while.
#include "atmosphere/DarkScript.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/ui/Image.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// Image, clip player and DarkScript share one object, which is why the clip's curves use an empty
// path. The overlay starts hidden and unfilled, so whatever shows later was caused by the call
// under test.
class DarknessTest : public testing_support::EngineTest {
protected:
    Image* image = nullptr;
    DarkScript* dark = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        GameObject* go = GameObject::Create("Dark");
        image = go->AddComponent<Image>();
        image->SetType(ImageType::Filled);
        image->SetEnabled(false);
        image->SetFillAmount(0);
        // The animated darkening: the fill rises over a second.
        AnimationClip* c = AnimationClip::Create("test/darken", "Darken", 1.0f);
        // The enabled curve is 1 from its first key, so the image shows as soon as the clip runs.
        // The fill goes from 0 to 1 in one second, so its value equals the seconds played.
        c->AddPropertyCurve("", "Image", "enabled", AnimationCurve::Linear(0, 1, 1, 1));
        c->AddPropertyCurve("", "Image", "fillAmount", AnimationCurve::Linear(0, 0, 1, 1));
        anim = go->AddComponent<Animation>();
        // Otherwise the clip could start by itself and darken the overlay before a test asks for
        // it.
        anim->SetPlayAutomatically(false);
        anim->SetClip(c);
        dark = go->AddComponent<DarkScript>();
        Step();
    }
};

TEST_F(DarknessTest, FallsAndLiftsAtOnce) {
    dark->SetDarknessEnabled(true);
    EXPECT_TRUE(dark->DarknessEnabled());
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    dark->SetDarknessEnabled(false);
    EXPECT_FALSE(dark->DarknessEnabled());
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(DarknessTest, EffectDarkensThroughTheClipAndLiftsAtOnce) {
    dark->SetDarknessEnabledEffect(true);
    EXPECT_TRUE(dark->DarknessEnabledEffect());
    StepSeconds(0.5);
    EXPECT_TRUE(image->enabled());
    // Half a second in, the fill is about 0.5; the tolerance leaves room for frame timing. After
    // 0.6 s more the clip is past its end and the fill must stay at 1.
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.05f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    // Lifting after the effect hides the overlay in the same frame.
    dark->SetDarknessEnabled(false);
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    // Lifting through the plain setter also clears the effect's own state, so the two cannot
    // disagree afterwards.
    EXPECT_FALSE(dark->DarknessEnabledEffect());
}

TEST_F(DarknessTest, MakeItDarkForLeavesTheStateAlone) {
    dark->MakeItDarkFor(2.0f);
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    // The overlay is fully dark but the state still reads false, so DarknessEnabled cannot be
    // taken as a test of what is on screen.
    EXPECT_FALSE(dark->DarknessEnabled());
    // The two checks bracket the 2 s: still dark at 1.9 s, gone at 2.1 s.
    StepSeconds(1.9);
    EXPECT_TRUE(image->enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

}  // namespace
