// What the chapters show: each has its fog and its lights, the player carries the
// lantern with its shadow and the darkness overlay, and a scene without settings of
// its own (the menu) gets the defaults back.
#include <algorithm>

#include "atmosphere/DarkScript.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "host/ui/Image.h"
#include "support/GameFixture.h"

namespace {

using host::Light;
using host::LightShadows;
using host::LightType;
using host::RenderSettings;

using ChapterLook = testing_support::GameTest;

// The chapters load one after another in a single run, so each check also proves that a chapter
// replaces what the one before it had set.
TEST_F(ChapterLook, EveryChapterIsFoggyLitAndCarriesTheLantern) {
    struct Case {
        const char* scene;
        bool sky;
        size_t minLights, minMeshes;
    };
    // The counts are lower bounds, while sky must match exactly: Chapter4 and Chapter5 must have
    // no skybox, even though Chapter3 set one just before.
    const Case cases[] = {
        {"Chapter3", true, 3, 100}, {"Chapter4", false, 8, 15}, {"Chapter5", false, 3, 5}};
    Load("MainMenu");
    for (const Case& c : cases) {
        Load(c.scene);
        EXPECT_TRUE(RenderSettings::Current().fog) << c.scene;
        EXPECT_EQ(RenderSettings::skybox() != nullptr, c.sky) << c.scene;
        const auto& lights = Light::All();
        EXPECT_GE(lights.size(), c.minLights) << c.scene;
        EXPECT_GE(host::MeshRenderer::All().size(), c.minMeshes) << c.scene;
        // One light must meet all three conditions; a shadowless spot on the player or a shadowed
        // one elsewhere in the level does not count.
        const bool lantern = std::any_of(lights.begin(), lights.end(), [](const Light* l) {
            return l->type == LightType::Spot && l->shadows != LightShadows::None &&
                   l->transform()->IsChildOf(*Game::player);
        });
        EXPECT_TRUE(lantern) << c.scene;
        ASSERT_NE(Game::handler, nullptr);
        EXPECT_NE(Game::handler->darknessHandler, nullptr) << c.scene;
    }
    // Chapter5 has just been checked to have fog, so finding none here means the load reset it.
    Load("MainMenu");
    EXPECT_FALSE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(ChapterLook, TheForestSkyKeepsItsExposureAcrossVisits) {
    Load("MainMenu");
    Load("Chapter3");
    host::Material* sky = RenderSettings::skybox();
    ASSERT_NE(sky, nullptr);
    const float exposure = sky->GetFloat("_Exposure");
    host::GameObject::Find("Weather/Lightning")->SendMessage("PlayLightningSound");
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), exposure * 3);
    // If the tripled value stayed in the material, an exposure of 1 would come back as 3, and the
    // next flash would raise it to 9.
    Load("Chapter4");  // leaving in the middle of a flash
    Load("Chapter3");
    EXPECT_FLOAT_EQ(RenderSettings::skybox()->GetFloat("_Exposure"), exposure);
}

TEST_F(ChapterLook, TheForestHollowDarkensForAMoment) {
    Load("MainMenu");
    Load("Chapter3");
    StepSeconds(0.2);
    auto* overlay = host::GameObject::Find("Player/Overlay/Darkness")->GetComponent<host::Image>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->enabled());
    const host::Vector3 hollow = host::GameObject::Find("DarkHollow")->transform()->position();
    // Only x and z come from the hollow; the height is fixed at 2. The steps that follow give the
    // zone time to notice him.
    Game::player->SetPosition({hollow.x, 2, hollow.z});
    StepSeconds(0.2);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_FLOAT_EQ(overlay->fillAmount(), 1.0f);
    EXPECT_FALSE(Game::handler->darknessHandler->DarknessEnabled()) << "a moment, not a state";
    // The player is still standing in the hollow, two seconds after the move, so the overlay must
    // go by itself and not because he left.
    StepSeconds(1.8);
    EXPECT_FALSE(overlay->enabled());
}

}  // namespace
