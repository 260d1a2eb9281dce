// Every key of the scene and prefab format given a value of every wrong type: the
// scene is refused with the file and the JSON path, or read, and never aborts.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "host/reflect/TypeInfo.h"
#include "host/scenefile/SceneFiles.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// Pale is 3 and not 1, so the value cannot be confused with its place in the list.
enum class Shade : int32_t { Dark = 0, Pale = 3 };

struct Inner {
    int32_t count = 0;
    float weight = 0;
};

// Gives the component below an asset pointer to fill. The sample scene sets it to null, so no
// asset file is needed.
struct Blob : Asset {};

// Has a field for each kind of value under test. Scenes here are only prepared, not instantiated,
// so the empty method is never called and merely has to exist as a target for events.
struct AllKinds : Component {
    bool flag = false;
    int32_t number = 0;
    float speed = 0;
    std::string text;
    Shade shade = Shade::Dark;
    Vector2 size;
    Vector3 offset;
    Color tint;
    Rect area;
    AnimationCurve curve;
    Blob* blob = nullptr;
    GameObject* other = nullptr;
    Transform* otherTransform = nullptr;
    Ref<AllKinds> peer;
    InterfaceEvent onUse;
    Inner inner;
    std::vector<float> list;
    void Use() {}
};

}  // namespace

HOST_ENUM(Shade, {{"Dark", 0}, {"Pale", 3}});
HOST_RECORD(Inner) {
    t.Field("count", &Inner::count);
    t.Field("weight", &Inner::weight);
}
// A field must be registered here and also appear in the sample scene below, or the wrong types
// are not tried on it.
HOST_COMPONENT(AllKinds) {
    t.Field("flag", &AllKinds::flag);
    t.Field("number", &AllKinds::number);
    t.Field("speed", &AllKinds::speed);
    t.Field("text", &AllKinds::text);
    t.Field("shade", &AllKinds::shade);
    t.Field("size", &AllKinds::size);
    t.Field("offset", &AllKinds::offset);
    t.Field("tint", &AllKinds::tint);
    t.Field("area", &AllKinds::area);
    t.Field("curve", &AllKinds::curve);
    t.Field("blob", &AllKinds::blob);
    t.Field("other", &AllKinds::other);
    t.Field("otherTransform", &AllKinds::otherTransform);
    t.Field("peer", &AllKinds::peer);
    t.Field("onUse", &AllKinds::onUse);
    t.Field("inner", &AllKinds::inner);
    t.Field("list", &AllKinds::list);
    t.Message("Use", &AllKinds::Use);
}

namespace {

using nlohmann::json;

// This scene has to load as it stands, because the tests break one value of it at a time. The
// prefab use must stay third: a later test expects its faults under /objects/2.
const char* kScene = R"({"objects": [
  {"name": "A", "tag": "Player", "layer": 3, "active": true, "navigationStatic": false,
   "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 1, 1],
   "components": [{"type": "AllKinds", "enabled": true, "flag": true, "number": 4, "speed": 1.5,
     "text": "hi", "shade": "Pale", "size": [1, 2], "offset": [0, 1, 0], "tint": [1, 0, 0, 1],
     "area": [0, 0, 1, 1],
     "curve": {"keys": [[0, 0], [1, 1, 0, 0]], "preWrap": "clamp", "postWrap": "loop"},
     "blob": null, "other": "B", "otherTransform": "B/C",
     "peer": {"path": "B", "component": "AllKinds", "index": 0},
     "onUse": [{"target": "B", "message": "Use", "component": "AllKinds", "arg": 2},
               {"targetTag": "Player", "message": "Use"}],
     "inner": {"count": 2, "weight": 0.5}, "list": [1, 2.5]}],
   "children": [{"name": "Child"}]},
  {"name": "B", "components": [{"type": "AllKinds"}], "children": [{"name": "C"}]},
  {"prefab": "prefabs/p.json", "name": "P",
   "set": [{"path": "Inside", "component": "AllKinds", "index": 0, "field": "number", "value": 5}]}
]})";

// The scene's override looks for the child by the name "Inside". If a test changes that name, the
// prefab can still be valid while the override in the scene fails.
const char* kPrefab =
    R"({"root": {"name": "Root", "components": [{"type": "AllKinds", "peer": "./Inside"}],
  "children": [{"name": "Inside", "components": [{"type": "AllKinds", "other": ".", "speed": 2}]}]}})";

// The numbers sit at limits: 2147483648 is one above the largest 32-bit integer, the parsed one is
// the largest unsigned 64-bit integer, and 1e39 is too large for a float. Some values fit some
// places, such as true for a flag, so a scene that still loads is not a failure.
const json kWrong[] = {nullptr,
                       true,
                       0,
                       -1,
                       2147483648LL,
                       json::parse("18446744073709551615"),
                       1.5,
                       1e39,
                       "text",
                       "",
                       json::array(),
                       json::array({1, 2, 3}),
                       json::object(),
                       json{{"x", 1}}};

/// Every place in `doc` that holds a value, as a JSON pointer.
void Places(const json& doc, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // The document itself has an empty pointer and is left out. Containers are listed as well as
    // what is in them: {"a": [1]} gives /a and /a/0, so a whole list gets replaced too.
    if (!at.empty()) out.push_back(at);
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it) Places(*it, at / it.key(), out);
    else if (doc.is_array())
        for (size_t i = 0; i < doc.size(); ++i) Places(doc[i], at / i, out);
}

class WrongTypesTest : public testing_support::EngineTest {
protected:
    std::string root = std::filesystem::temp_directory_path() /
                       ("dunmoor-wrongtypes-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(root + "/prefabs"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Replaces the previous prefab, since opening the stream empties the file, and closes it
    // before the call returns.
    void WritePrefab(const std::string& text) { std::ofstream(root + "/prefabs/p.json") << text; }

    /// Prepares `scene` and checks the outcome: read, or refused naming `file` and a path.
    void Check(const json& scene, const std::string& file, const std::string& what) {
        std::string error;
        // Declared outside the assertion because the macro runs its statement in a block of its
        // own, and the result is needed afterwards.
        std::unique_ptr<PreparedScene> prepared;
        ASSERT_NO_THROW(prepared =
                            scenefile::PrepareSceneText(scene.dump(), "scenes/T.json", root, error))
            << what;
        if (prepared) return;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file and a path. A refusal without a place fails here.
        EXPECT_EQ(error.rfind(file + ": /", 0), 0u) << what << " -> " << error;
    }
};

TEST_F(WrongTypesTest, EveryKeyOfASceneWithEveryWrongType) {
    WritePrefab(kPrefab);
    const json scene = json::parse(kScene);
    std::string error;
    // The unbroken scene is loaded first. If it were refused already, the refusals below would
    // prove nothing.
    ASSERT_TRUE(scenefile::PrepareSceneText(kScene, "scenes/T.json", root, error)) << error;
    std::vector<json::json_pointer> places;
    Places(scene, json::json_pointer(), places);
    for (const auto& at : places)
        for (const json& wrong : kWrong) {
            // Each round starts from a fresh copy, so there is one fault at a time and the message
            // can be tied to it.
            json broken = scene;
            broken[at] = wrong;
            Check(broken, "scenes/T.json", at.to_string() + " = " + wrong.dump());
        }
}

TEST_F(WrongTypesTest, EveryKeyOfAPrefabWithEveryWrongTypeNamesThePrefabAndItsUse) {
    const json prefab = json::parse(kPrefab);
    const json scene = json::parse(kScene);
    std::vector<json::json_pointer> places;
    Places(prefab, json::json_pointer(), places);
    for (const auto& at : places)
        for (const json& wrong : kWrong) {
            json broken = prefab;
            broken[at] = wrong;
            // The scene stays the same and only the prefab on disk changes, so it is written again
            // before each load.
            WritePrefab(broken.dump());
            std::string error;
            const std::string what = at.to_string() + " = " + wrong.dump();
            std::unique_ptr<PreparedScene> prepared;
            ASSERT_NO_THROW(
                prepared = scenefile::PrepareSceneText(scene.dump(), "scenes/T.json", root, error))
                << what;
            // Some replacements are valid, for example another number for the speed, and then
            // there is no message to check.
            if (prepared) continue;
            // A fault of the prefab names it; one of the scene's overrides names the scene.
            const bool inPrefab =
                error.rfind("prefabs/p.json: /", 0) == 0 &&
                error.find("(prefab used at scenes/T.json: /objects/2)") != std::string::npos;
            // An example is renaming "Inside" to "text": the scene's override then finds no such
            // child, and the error belongs to the third object of the scene.
            const bool inScene = error.rfind("scenes/T.json: /objects/2", 0) == 0;
            EXPECT_TRUE(inPrefab || inScene) << what << " -> " << error;
        }
}

TEST_F(WrongTypesTest, NumbersOutOfRangeAreRefusedWithTheirRange) {
    WritePrefab(kPrefab);
    // The value is JSON source pasted in without quotes, so large numbers reach the parser exactly
    // as written.
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // The integer limits are missed by one on either side. 4294967296 is 2 to the power 32, which
    // cut to 32 bits would become 0 and pass as Dark. A number too large inside a vector is
    // reported for the whole array, not for its element.
    const Case cases[] = {
        {"number", "2147483648", "number: expected a whole number from -2147483648 to 2147483647"},
        {"number", "-2147483649", "number: expected a whole number from -2147483648 to 2147483647"},
        {"number", "18446744073709551615",
         "number: expected a whole number from -2147483648 to 2147483647"},
        {"speed", "1e39", "speed: expected a number from -3.4e38 to 3.4e38"},
        {"offset", "[0, 1e39, 0]", "offset: expected an array of 3 numbers"},
        {"shade", "4294967296", "shade: enumeration value out of range"},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "AllKinds", ")") +
            c.field + "\": " + c.value + "}]}]}";
        std::string error;
        EXPECT_FALSE(scenefile::PrepareSceneText(text, "scenes/T.json", root, error));
        EXPECT_EQ(error, std::string("scenes/T.json: /objects/0/components/0/") + c.message)
            << error;
    }
    // Beyond what a double holds: refused as JSON, with the place.
    std::string error;
    // The number begins at the 37th character, which is byte 36 counted from 0.
    EXPECT_FALSE(scenefile::PrepareSceneText(R"({"objects": [{"name": "A", "layer": 1e400}]})",
                                             "scenes/T.json", root, error));
    EXPECT_EQ(error.rfind("scenes/T.json: invalid JSON at line 1, column 37 (byte 36): ", 0), 0u)
        << error;
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

// Prefabs of ten prefabs each, eight deep, would be a hundred million objects.
TEST_F(WrongTypesTest, ObjectsAScenePrefabsWouldBuildAreCapped) {
    // Eight small files are enough: n0 uses n1 ten times, n1 uses n2 ten times, and so on, so the
    // leaves number 10 to the power 8. The last level holds plain objects, which ends the chain; a
    // ninth file does not exist.
    for (int level = 0; level < 8; ++level) {
        json children = json::array();
        for (int i = 0; i < 10; ++i)
            children.push_back(
                level == 7 ? json{{"name", "Leaf"}}
                           : json{{"prefab", "prefabs/n" + std::to_string(level + 1) + ".json"}});
        std::ofstream(root + "/prefabs/n" + std::to_string(level) + ".json")
            << json{{"root", {{"name", "N"}, {"children", children}}}}.dump();
    }
    std::string error;
    EXPECT_FALSE(scenefile::PrepareSceneText(R"({"objects": [{"prefab": "prefabs/n0.json"}]})",
                                             "scenes/T.json", root, error));
    // The limit has to act while the prefabs are being expanded, as counting after building them
    // all would already cost the time and memory.
    EXPECT_NE(error.find("the scene would build more than 100000 objects"), std::string::npos)
        << error;
}

}  // namespace
