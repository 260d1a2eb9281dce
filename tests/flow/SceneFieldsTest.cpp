// Fields that the game keeps to itself are not scene fields: a scene file naming one is
// refused like any unknown field, so content cannot start a component in a state that
// only the game may put it in.
#include "host/scenefile/SceneFiles.h"
#include "support/EngineFixture.h"

namespace {

class SceneFieldsTest : public testing_support::EngineTest {};

TEST_F(SceneFieldsTest, InternalFieldsCannotBeSetFromSceneFiles) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"VoziruvSearchHandler", "playerNotSightedMe", "3"},
        {"VoziruvHandler", "mansionSpawn", "true"},
        {"VoziruvHandler", "mansionTemp", "true"},
        {"VoziruvHandler", "tarVec", "[1, 2, 3]"},
        {"GameMasterScript", "virtualReality", "true"},
        {"GameMasterScript", "loadStory", "2"},
        {"OnDisableSave", "saveMe", "false"},
        {"OnRemoteUse", "saveMe", "false"},
        {"GameOverTrigger", "isDone", "true"},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string(R"({"objects": [{"name": "X", "components": [{"type": ")") + c.type +
            "\", \"" + c.field + "\": " + c.value + "}]}]}";
        std::string error;
        EXPECT_FALSE(
            host::scenefile::PrepareSceneText(text, "scenes/T.json", DUNMOOR_CONTENT_DIR, error))
            << c.type << "." << c.field;
        EXPECT_EQ(error, std::string("scenes/T.json: /objects/0/components/0/") + c.field +
                             ": unknown field of " + c.type);
    }
    // The fields the scene data does give still are.
    std::string error;
    EXPECT_TRUE(host::scenefile::PrepareSceneText(
        R"({"objects": [{"name": "X", "components": [{"type": "GameMasterScript", "dontUseFile": true, "beginAt": 2}]}]})",
        "scenes/T.json", DUNMOOR_CONTENT_DIR, error))
        << error;
}

}  // namespace
