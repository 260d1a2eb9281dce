// Clips on component properties: an image's fill and enabled flag, a graphic's
// alpha, a light's intensity and a renderer's material float, forwards and backwards.
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/core/Log.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/ui/Image.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// The clip's paths are relative to the object that carries the Animation, so "Lamp" is the child
// of Room. Each curve names a child, a component type and a property.
class PropertyClipTest : public testing_support::EngineTest {
protected:
    GameObject* root = nullptr;
    Image* image = nullptr;
    Light* light = nullptr;
    MeshRenderer* renderer = nullptr;
    Material shared;
    Animation* anim = nullptr;

    void SetUp() override {
        root = GameObject::Create("Room");
        image = engine.CreateObject("Overlay", root->transform())->AddComponent<Image>();
        // The image starts switched off, so finding it on later shows that the clip did it.
        image->SetEnabled(false);
        light = engine.CreateObject("Lamp", root->transform())->AddComponent<Light>();
        renderer = engine.CreateObject("Glow", root->transform())->AddComponent<MeshRenderer>();
        shared.SetFloat("_Exposure", 0.3f);
        renderer->sharedMaterial = &shared;
        AnimationClip* c = AnimationClip::Create("test/props", "Props", 1.0f);
        c->AddPropertyCurve("Overlay", "Image", "fillAmount", AnimationCurve::Linear(0, 0, 1, 1));
        c->AddPropertyCurve("Overlay", "Image", "enabled", AnimationCurve::Linear(0, 0, 1, 1));
        // The object holds an Image, yet the curve names Graphic, so the component has to be found
        // under that type as well.
        c->AddPropertyCurve("Overlay", "Graphic", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
        c->AddPropertyCurve("Lamp", "Light", "intensity", AnimationCurve::Linear(0, 0, 1, 4));
        // The part after "material." names a float of the renderer's material. It runs from 1 to 3
        // and so stays clear of the shared 0.3.
        c->AddPropertyCurve("Glow", "MeshRenderer", "material._Exposure",
                            AnimationCurve::Linear(0, 1, 1, 3));
        anim = root->AddComponent<Animation>();
        // Without automatic play the clip stands still until a test has set its time and speed and
        // calls Play.
        anim->SetPlayAutomatically(false);
        anim->SetClip(c);
    }
};

TEST_F(PropertyClipTest, ForwardsThenBackwards) {
    anim->Play();
    StepSeconds(0.25);
    EXPECT_NEAR(image->fillAmount(), 0.25f, 0.02f);
    EXPECT_FALSE(image->enabled());  // on above one half
    EXPECT_NEAR(image->color().a, 0.75f, 0.02f);
    // The tolerances follow the slope of each curve: 0.07 on a rise of 4 per second and 0.02 on a
    // rise of 1 both allow a little under or about 0.02 seconds of error.
    EXPECT_NEAR(light->intensity, 1.0f, 0.07f);
    EXPECT_NEAR(renderer->drawnMaterial()->GetFloat("_Exposure"), 1.5f, 0.04f);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Exposure"), 0.3f) << "the shared material is untouched";
    // The total of 1.05 seconds runs past the one second clip, so the exact end values must be
    // left in place, not those of the last step before the end.
    StepSeconds(0.8);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_TRUE(image->enabled());
    EXPECT_FLOAT_EQ(light->intensity, 4.0f);

    AnimationState* s = anim->GetState("Props");
    // Playing backwards has to begin at the end. From 1.0, three quarters of a second leads back
    // to 0.25, and another 0.3 passes the start, where the values of time 0 stay.
    s->SetTime(s->length());
    s->SetSpeed(-1);
    anim->Play();
    StepSeconds(0.75);
    EXPECT_NEAR(image->fillAmount(), 0.25f, 0.02f);
    EXPECT_NEAR(light->intensity, 1.0f, 0.07f);
    StepSeconds(0.3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_FALSE(image->enabled());
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);
}

TEST_F(PropertyClipTest, UnknownComponentsAndPropertiesAreSkippedWithAWarning) {
    AnimationClip* c = AnimationClip::Create("test/bad", "Bad", 1.0f);
    c->AddPropertyCurve("Lamp", "Light", "brightness", AnimationCurve::Linear(0, 0, 1, 1));
    c->AddPropertyCurve("Lamp", "Image", "fillAmount", AnimationCurve::Linear(0, 0, 1, 1));
    c->AddPropertyCurve("Lamp", "Light", "intensity", AnimationCurve::Linear(0, 2, 1, 2));
    anim->AddClip(c);
    // The capture opens before Play, so a warning counts whether it comes from starting the clip
    // or from a step.
    LogCapture log;
    anim->Play("Bad");
    Step(2);
    // Two bad curves over two steps give two warnings, so each is reported once and not again on
    // each step.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FLOAT_EQ(light->intensity, 2.0f) << "the good curve still plays";
}

}  // namespace
