// Lightning: the weather handler's cadence and the shipped flash clip on the sky.
#include <vector>

#include "atmosphere/Lightning.h"
#include "atmosphere/WeatherEventHandler.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/AssetCache.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/RenderSettings.h"
#include "host/services/Random.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class LightningTest : public testing_support::EngineTest {
protected:
    Material sky;
    Lightning* lightning = nullptr;
    Light* flash = nullptr;
    AudioSource* audio = nullptr;
    GameObject* weather = nullptr;

    void SetUp() override {
        AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
        sky.SetFloat("_Exposure", 0.5f);
        RenderSettings::SetSkybox(&sky);
        weather = GameObject::Create("Weather");
        GameObject* bolt = engine.CreateObject("Lightning", weather->transform());
        GameObject* light = engine.CreateObject("Flash", bolt->transform());
        flash = light->AddComponent<Light>();
        flash->type = LightType::Directional;
        flash->intensity = 0;
        std::string error;
        auto* controller = AssetCache::Get().Load<AnimatorController>(
            "AnimatorController", "clips/lightning_controller.json", error);
        ASSERT_NE(controller, nullptr) << error;
        bolt->AddComponent<Animator>()->SetController(controller);
        audio = bolt->AddComponent<AudioSource>();
        lightning = bolt->AddComponent<Lightning>();
        lightning->lightning = {AudioClip::Create("test/thunder", "thunder", 3.0f)};
        weather->AddComponent<WeatherEventHandler>();
    }
    void TearDown() override {
        // The lightning restores the sky as it goes: before this fixture's sky does.
        engine.DestroyImmediate(weather);
        RenderSettings::SetSkybox(nullptr);
    }
};

TEST_F(LightningTest, FlashRaisesTheSkyThreeTimesAndTheClipResetsIt) {
    Step();
    EXPECT_FLOAT_EQ(lightning->defaultExposureValue(), 0.5f);
    lightning->GetComponent<Animator>()->SetTrigger("Lightning");
    Step(2);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 1.5f);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_GT(flash->intensity, 1.0f);  // the flash clip drives the light
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 0.5f);
    EXPECT_FLOAT_EQ(flash->intensity, 0.0f);
}

TEST_F(LightningTest, DisablingMidFlashRestoresTheSky) {
    Step();
    lightning->PlayLightningSound();
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 1.5f);
    lightning->SetEnabled(false);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 0.5f);
    // A scene change drops the render settings before its objects are disabled; the
    // shared sky must not keep the flash into the next visit.
    lightning->SetEnabled(true);
    lightning->PlayLightningSound();
    RenderSettings::SetSkybox(nullptr);
    lightning->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 0.5f);
}

TEST_F(LightningTest, FlashesOnlyOnThirtySecondMarksWithTheSeededEvenChance) {
    // What the seeded draws say: one draw per 30 s mark, a flash below 50, and each
    // flash draws its thunder clip.
    constexpr uint32_t kSeed = 1234;
    constexpr int kMarks = 20;
    Random::InitState(kSeed);
    std::vector<int> expected;
    for (int i = 1; i <= kMarks; ++i)
        if (Random::Range(0, 100) < 50) {
            expected.push_back(i * 30);
            Random::Range(0, 1);
        }
    ASSERT_FALSE(expected.empty());

    Random::InitState(kSeed);
    std::vector<int> seen;
    float last = sky.GetFloat("_Exposure");
    const int frames = static_cast<int>(kMarks * 30 / kFrame) + 30;
    for (int f = 0; f < frames; ++f) {
        Step();
        const float now = sky.GetFloat("_Exposure");
        if (now > last) seen.push_back(static_cast<int>(Time::timeSinceLevelLoad() + 0.5f));
        last = now;
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
