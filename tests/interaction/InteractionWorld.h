/*
 * Builds a small playable level in code and gives tests the handles to drive it. SetUp loads the
 * menu, takes the game master and inventory from it, starts counting sounds and then calls
 * BuildLevel, which creates the player, displays, music and level handler and steps until the
 * Normal state is reached. Tests add usable objects with Make and operate them by hand, usually
 * through LookAt. A test that loads another scene loses the level and has to call BuildLevel
 * again, while the inventory stays in use across the load.
 */
#pragma once
// A level built from code on top of the shipped main menu (which brings the game
// master and its inventory): a player with its view object and the two displays,
// a level handler with every state, a music manager, and helpers for doors and
// other usable objects. Sounds are counted as they start.
#include <map>
#include <string>

#include "atmosphere/MusicManager.h"
#include "flow/EndState.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/NormalState.h"
#include "flow/StartState.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/services/Camera.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerInventory.h"
#include "support/GameFixture.h"

namespace interaction_test {

class InteractionWorld : public testing_support::GameTest {
protected:
    // master and inventory are fetched once in SetUp. The object pointers below them are filled by
    // BuildLevel and refer to the current level only, so after a Load they must not be used until
    // BuildLevel has run again.
    GameMasterScript* master = nullptr;
    PlayerInventory* inventory = nullptr;
    GameHandler* handler = nullptr;
    InteractState* interactState = nullptr;
    MusicManager* music = nullptr;
    host::GameObject* player = nullptr;
    PlayerController* pc = nullptr;
    host::Transform* cam = nullptr;
    host::Transform* keys = nullptr;
    host::Transform* pics = nullptr;
    /// Started sounds by clip name.
    std::map<std::string, int> sounds;
    // Token for the sound listener, kept so that TearDown can disconnect it.
    int soundConnection = 0;

    // The order matters: the inventory lives on the game master, which exists only after the menu
    // is loaded, and the listener is connected before BuildLevel so that sounds from the level's
    // first frame are counted too.
    void SetUp() override {
        GameTest::SetUp();
        Load("MainMenu");
        master = GameMasterScript::control;
        inventory = master->GetComponent<PlayerInventory>();
        master->currentLoadedLevel = 5;
        // Counts by clip name whichever source plays it. Reading a name that never sounded creates
        // an entry of 0, so tests can compare it directly.
        soundConnection = host::AudioSource::played.Connect([this](const host::AudioSource&,
                                                                   const host::AudioClip& c,
                                                                   bool) { ++sounds[c.name()]; });
        BuildLevel();
    }
    // Disconnects first because the listener captures this fixture, while the signal is static and
    // outlives it.
    void TearDown() override {
        host::AudioSource::played.Disconnect(soundConnection);
        GameTest::TearDown();
    }

    // The name given here is the key to use in sounds; the test/ prefix goes only into the clip's
    // asset path. The length is in seconds and matters where an object waits for its sound.
    static host::AudioClip* Sound(const std::string& name, float length = 1) {
        return host::AudioClip::Create("test/" + name, name, length);
    }
    host::GameObject* Child(const char* name, host::Transform* parent) {
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go;
    }

    /// Player, music manager and level handler; the handler runs its first frame.
    void BuildLevel() {
        // The level is put together inside one batch, so components find their fields and
        // neighbours set when the first step runs after EndBatch.
        engine.BeginBatch();
        host::GameObject* ground = host::GameObject::Create("Ground");
        ground->SetNavigationStatic(true);
        // The box is 1 high and centred at -0.5, which puts the walkable surface at y = 0. The
        // player's height of 2 matches the agent's baseOffset.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<host::BoxCollider>()->SetSize({40, 1, 40});
        player = host::GameObject::Create("Player");
        player->SetTag("Player");
        player->transform()->SetPosition({0, 2, 0});
        player->AddComponent<host::NavMeshAgent>()->baseOffset = 2;
        player->AddComponent<PlayerHealth>();
        pc = player->AddComponent<PlayerController>();
        pc->hardRemoteC = false;  // headset play: every use freezes
        host::Transform* neckX = Child("NeckX", player->transform())->transform();
        host::Transform* neckY = Child("NeckY", neckX)->transform();
        // Builds the chain Player, NeckX, NeckY, Head, Cam. The displays hang below Cam, so they
        // move with the view.
        cam = Child("Cam", Child("Head", neckY)->transform())->transform();
        cam->gameObject()->SetTag("MainCamera");
        cam->gameObject()->AddComponent<host::Camera>();
        pc->neckX = neckX;
        pc->neckY = neckY;
        keys = Child("TheKeys", cam)->transform();
        // The length of this clip sets how long a received key stays visible: 2 s here, 3 s for
        // pictures. Tests time their waits by it.
        keys->gameObject()->AddComponent<host::Animation>()->SetClip(
            host::AnimationClip::Create("test/keyshow", "KeyShow", 2));
        pics = Child("ThePics", cam)->transform();
        pics->gameObject()->AddComponent<host::Animation>()->SetClip(
            host::AnimationClip::Create("test/picshow", "PicShow", 3));
        // Child order is significant. Keys are shown from the front, so SilverKey comes first, and
        // pictures are picked by number, so "3" means the child at index 2. All start hidden.
        for (const char* k : {"SilverKey", "Amulet", "GateKey"}) Child(k, keys)->SetActive(false);
        for (const char* p : {"Pic1", "Pic2", "Pic3"}) Child(p, pics)->SetActive(false);

        host::GameObject* mm = host::GameObject::Create("Music");
        mm->SetTag("MusicManager");
        mm->AddComponent<host::AudioSource>();
        mm->AddComponent<host::AudioSource>();
        music = mm->AddComponent<MusicManager>();
        music->usedKey = Sound("UsedKey");
        music->itemRecieved = Sound("ItemReceived");
        music->DrawingFoundClip = Sound("DrawingFound");
        music->horrorAmbient = Sound("Horror");

        host::GameObject* h = host::GameObject::Create("LevelHandler");
        h->SetTag("Gamehandler");
        handler = h->AddComponent<GameHandler>();
        h->AddComponent<StartState>();
        h->AddComponent<NormalState>();
        interactState = h->AddComponent<InteractState>();
        h->AddComponent<EndState>();
        engine.EndBatch();
        Step();
        // A failed ASSERT leaves only BuildLevel. During SetUp that keeps the test body from
        // running, but a test that calls BuildLevel itself carries on after the failure.
        ASSERT_EQ(Game::state, TheStates::Normal);
    }

    /// A usable object in front of the player with an audio source (and, for doors,
    /// collider, obstacle and a 1.5 s opening clip). `setup` runs before its start.
    Interaction* Make(const std::string& name, InteractionType type, bool door = false,
                      const std::function<void(Interaction&)>& setup = {}) {
        engine.BeginBatch();
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetPosition({8, 2, -8});  // out of the view ray: tests look by hand
        go->AddComponent<host::AudioSource>();
        if (door) {
            go->AddComponent<host::BoxCollider>()->SetSize({1.4f, 2, 0.2f});
            go->AddComponent<host::NavMeshObstacle>();
            go->AddComponent<host::Animation>()->SetClip(
                host::AnimationClip::Create("test/" + name + "open", "Open", 1.5f));
        }
        auto* ia = go->AddComponent<Interaction>();
        ia->interactType = type;
        // Removes the default story gate of ForestKey so that objects work in any state. It comes
        // before setup, which lets a test put a gate back.
        ia->activeAtStoryState = StoryStates::None;
        if (setup) setup(*ia);
        engine.EndBatch();
        Step();  // its start
        return ia;
    }
    void Library(std::initializer_list<Interaction*> list) { handler->iActLib = list; }
    host::Animation* Anim(Interaction* ia) { return ia->GetComponent<host::Animation>(); }
    host::NavMeshObstacle* Obstacle(Interaction* ia) {
        return ia->GetComponent<host::NavMeshObstacle>();
    }
    // Needs a box collider, so the object must have been made with door set. A closed door
    // measures 1.4, an open one 1.
    float Width(Interaction* ia) { return ia->GetComponent<host::BoxCollider>()->size().x; }
    /// Looks at the object for `seconds`, one MyInteraction per frame.
    void LookAt(Interaction* ia, double seconds = 1.0 / 60) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            ia->MyInteraction();
            Step();
        }
    }
};

}  // namespace interaction_test
