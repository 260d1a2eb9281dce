// Switching between the light-map arrangement and the play arrangement.
#include "atmosphere/LightInspectorScript.h"
#include "atmosphere/LightMapingScript.h"
#include "host/core/Object.h"
#include "host/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class LightMapTest : public testing_support::EngineTest {
protected:
    /// A placed object with a LightMapingScript made inside a batch, so its
    /// fields are set before it wakes, as scene loading does.
    LightMapingScript* Place(const char* name, LightMapChangeType type, GameObject*& placeholder) {
        // The placeholder is the room's first child and "Before" the second. A piece that replaces
        // it must therefore end up under the room at sibling index 0.
        engine.BeginBatch();
        GameObject* room = GameObject::Create("Room");
        placeholder = engine.CreateObject("Placeholder", room->transform());
        placeholder->transform()->SetPosition({4, 0, 2});
        engine.CreateObject("Before", room->transform());
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<LightMapingScript>();
        s->type = type;
        s->transmogging = placeholder->transform();
        // The same three numbers serve as a position or as Euler angles, depending on the type.
        s->transParam = {1, 2, 3};
        // Closing the batch wakes the objects, so the script has already acted on its type when
        // Place returns.
        engine.EndBatch();
        return s;
    }
};

TEST_F(LightMapTest, CreationMovesByType) {
    struct Case {
        LightMapChangeType type;
        bool keepsPlaceholder;
        Vector3 position;
    };
    // Replace takes the placeholder's position and removes it, SpezificPos uses transParam and
    // keeps it, SpezificPosAndDesOther uses transParam and removes it, and None leaves both alone.
    const Case cases[] = {
        {LightMapChangeType::Replace, false, {4, 0, 2}},
        {LightMapChangeType::SpezificPos, true, {1, 2, 3}},
        {LightMapChangeType::SpezificPosAndDesOther, false, {1, 2, 3}},
        {LightMapChangeType::None, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* placeholder = nullptr;
        LightMapingScript* s = Place("Piece", c.type, placeholder);
        // The placeholder may be destroyed during the step, after which the raw pointer must not
        // be used. The Ref reads as null instead.
        Ref<GameObject> kept(placeholder);
        Step();
        EXPECT_EQ(kept.get() != nullptr, c.keepsPlaceholder) << static_cast<int>(c.type);
        EXPECT_EQ(s->transform()->position(), c.position) << static_cast<int>(c.type);
        if (c.type == LightMapChangeType::Replace) {
            EXPECT_EQ(s->transform()->parent()->gameObject()->name(), "Room");
            EXPECT_EQ(s->transform()->GetSiblingIndex(), 0);
        }
    }
    GameObject* placeholder = nullptr;
    LightMapingScript* rot = Place("Turned", LightMapChangeType::SpezificRot, placeholder);
    // From transParam {1, 2, 3} the y angle is 2. It is read without a step because the turn is
    // made on waking.
    EXPECT_NEAR(rot->transform()->localEulerAngles().y, 2.0f, 1e-3f);
}

TEST_F(LightMapTest, InvisibleAtStartHidesOnce) {
    GameObject* placeholder = nullptr;
    LightMapingScript* s = Place("Ghost", LightMapChangeType::None, placeholder);
    // Set after the piece has woken, so the flag must be read later than that, during the step. It
    // is cleared once used, so it does not ask for hiding a second time.
    s->invisibleAtStart = true;
    Step();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_FALSE(s->invisibleAtStart);
}

TEST_F(LightMapTest, InspectorSwitchesBothWays) {
    GameObject* bakeLights = GameObject::Create("BakeLights");
    GameObject* playLights = GameObject::Create("PlayLights");
    GameObject* helper = GameObject::Create("Helper");
    // The play and bake positions differ in the sign of x, so a position alone tells which
    // arrangement was applied last.
    auto piece = [&](const char* name, Vector3 play, Vector3 bake) {
        auto* s = GameObject::Create(name)->AddComponent<LightMapingScript>();
        s->transParam = play;
        s->lightParams = bake;
        return s;
    };
    LightMapingScript* drawing = piece("Drawing", {1, 0, 0}, {-1, 0, 0});
    LightMapingScript* chair = piece("Chair", {2, 0, 0}, {-2, 0, 0});
    LightMapingScript* bare = piece("Bare", {3, 0, 0}, {-3, 0, 0});
    // The renderer sits on a child of the piece, so the switch has to reach below the piece's own
    // object.
    auto* mesh = engine.CreateObject("Mesh", bare->transform())->AddComponent<MeshRenderer>();
    auto* inspector = GameObject::Create("Inspector")->AddComponent<LightInspectorScript>();
    inspector->m_Lights = bakeLights;
    inspector->m_Afterlights = playLights;
    inspector->m_TurnOffs = {helper};
    inspector->m_5Drawing = drawing;
    inspector->m_Chair = chair;
    inspector->m_Bare = bare;
    Step();

    // The play arrangement treats the three pieces differently: the drawing is deactivated as a
    // whole, the bare piece loses only its mesh renderer, and the chair stays visible.
    inspector->ReleaseRdy();
    EXPECT_FALSE(bakeLights->activeSelf());
    EXPECT_TRUE(playLights->activeSelf());
    EXPECT_FALSE(helper->activeSelf());
    EXPECT_FALSE(drawing->gameObject()->activeSelf());
    EXPECT_FALSE(mesh->enabled());
    EXPECT_EQ(chair->transform()->position(), Vector3(2, 0, 0));
    // The drawing is moved to its play position even though it is hidden.
    EXPECT_EQ(drawing->transform()->position(), Vector3(1, 0, 0));

    // The switch back must undo every change above, including waking the inactive drawing and
    // enabling the mesh again, and must put the pieces at lightParams.
    inspector->LightMapRdy();
    EXPECT_TRUE(bakeLights->activeSelf());
    EXPECT_FALSE(playLights->activeSelf());
    EXPECT_TRUE(helper->activeSelf());
    EXPECT_TRUE(drawing->gameObject()->activeSelf());
    EXPECT_TRUE(chair->gameObject()->activeSelf());
    EXPECT_TRUE(mesh->enabled());
    EXPECT_EQ(bare->transform()->position(), Vector3(-3, 0, 0));
}

}  // namespace
