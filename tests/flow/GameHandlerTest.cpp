/*
 * Checks how a GameHandler advances the story, changes its game state and enters itself in the
 * Game registry, using handlers built in the test. The story test runs a table of starting values
 * and compares the new value with the analytics events sent. The state test uses a component that
 * logs its entry and exit into a vector owned by the test. The registry test adds a second handler
 * and then destroys the player, to see which objects Game points to afterwards.
 */
#include <vector>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameState.h"
#include "host/services/Analytics.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

struct CountingState : GameState {
    std::vector<std::string>* log = nullptr;
    void OnStateEntered() override { log->push_back("enter"); }
    void OnStateExit() override { log->push_back("exit"); }
    void StateUpdate() override {}
};

class GameHandlerTest : public testing_support::EngineTest {
protected:
    GameHandler* handler = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("LevelHandler");
        go->SetTag("Gamehandler");
        handler = go->AddComponent<GameHandler>();
    }
};

TEST_F(GameHandlerTest, StoryAdvancesThroughFourteenAndStopsAtEnd) {
    auto* tracker = handler->gameObject()->AddComponent<AnalyticsEventTracker>();
    struct Case {
        StoryStates from;
        int to;
        const char* reported;  // null: nothing sent
    };
    // The value 14 is reported by its number, and the step from 14 to 15 is reported as End. From
    // End the value stays at 15 and no event goes out, so repeated calls there are harmless.
    const Case cases[] = {
        {StoryStates::None, -2, nullptr},          {StoryStates::PreForest, -1, "Forest"},
        {StoryStates::ForestKey, 1, "HouseOne"},   {StoryStates::HouseThirteen, 14, "14"},
        {static_cast<StoryStates>(14), 15, "End"}, {StoryStates::End, 15, nullptr},
    };
    for (const Case& c : cases) {
        handler->storyState = c.from;
        // The event list is shared and keeps growing from case to case, so the count is taken anew
        // before the call and compared as a difference.
        size_t sent = AnalyticsService::Get().events().size();
        handler->NewstoryState();
        EXPECT_EQ(static_cast<int>(handler->storyState), c.to);
        if (c.reported) {
            ASSERT_EQ(AnalyticsService::Get().events().size(), sent + 1);
            EXPECT_EQ(AnalyticsService::Get().events().back().name, c.reported);
            EXPECT_EQ(tracker->eventName, c.reported);
        } else {
            EXPECT_EQ(AnalyticsService::Get().events().size(), sent);
        }
    }
}

TEST_F(GameHandlerTest, EnteringTheCurrentStateRunsExitAndEntryAgain) {
    std::vector<std::string> log;
    auto* s = handler->gameObject()->AddComponent<CountingState>();
    s->log = &log;
    handler->NewGameState(s);
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    // Passing the state that is already current is not ignored: it is left first and then entered
    // afresh, so its entry code must cope with running twice.
    handler->NewGameState(s);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "enter"}));
}

TEST_F(GameHandlerTest, CreationFillsTheRegistry) {
    EXPECT_EQ(Game::handler.get(), handler);
    // The player is created between the two handlers, so it exists by the time the second one is
    // added.
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    GameObject* second = GameObject::Create("Second");
    second->SetTag("Gamehandler");
    auto* h2 = second->AddComponent<GameHandler>();
    EXPECT_EQ(Game::handler.get(), h2);
    EXPECT_EQ(Game::player.get(), player->transform());
    Object::Destroy(player);
    // The registry is read after a frame has passed, which gives the destruction time to take
    // effect.
    Step();
    EXPECT_EQ(Game::player.get(), nullptr) << "the registry never reaches a destroyed object";
}

}  // namespace
