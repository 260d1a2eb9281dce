/*
 * Checks reading animation clips from JSON: the shipped files, the refusals for malformed ones,
 * and the tangents given to curve keys. Shipped files go through AssetCache under the content
 * root, and the door clip is also played on a real object so that its curve and events are seen
 * working. Malformed and tangent cases are written to a temporary directory and read with
 * LoadAnimationClip, which takes the file path directly. Failures come back as a null clip plus an
 * error text, and the tests check both.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Recorder.h"
#include "host/animation/Animation.h"
#include "host/core/AssetCache.h"
#include "support/EngineFixture.h"

using namespace host;
using anim_test::Recorder;

namespace {

class ClipFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
        Recorder::log.clear();
    }
};

TEST_F(ClipFileTest, ShippedDoorClipSwingsTheLeafAndCallsItsEvents) {
    std::string error;
    auto* clip =
        AssetCache::Get().Load<AnimationClip>("AnimationClip", "clips/door_open.json", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "DoorOpen");
    EXPECT_EQ(clip->path(), "clips/door_open.json");
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_EQ(clip->wrapMode(), AnimationWrapMode::Once);
    ASSERT_EQ(clip->events().size(), 2u);
    // The argument keeps its JSON type: a boolean true is what later reaches DoorOpened(bool) and
    // is logged as "opened:true".
    EXPECT_EQ(clip->events()[1].argument, MessageArg(true));

    GameObject* door = GameObject::Create("Door");
    // The curve moves the child, while the events go to the Recorder on the parent that carries
    // the Animation. The child's name has to match the one the clip addresses.
    GameObject* leaf = engine.CreateObject("Leaf", door->transform());
    door->AddComponent<Recorder>();
    auto* anim = door->AddComponent<Animation>();
    anim->SetClip(clip);
    anim->Play();
    StepSeconds(0.75);
    float midway = leaf->transform()->localEulerAngles().y;
    // Half of the 1.5 s clip has played, so the leaf must be well under way yet short of its final
    // 95 degrees. The wide range leaves the easing free.
    EXPECT_GT(midway, 10.0f);
    EXPECT_LT(midway, 85.0f);
    // This brings the total to 1.75 s, past the 1.5 s length. With wrap mode Once the leaf must
    // hold the last pose and each event must have fired a single time.
    StepSeconds(1.0);
    EXPECT_NEAR(leaf->transform()->localEulerAngles().y, 95.0f, 1e-3f);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"creak", "opened:true"}));
}

TEST_F(ClipFileTest, ShippedControllerAndClipsLoad) {
    std::string error;
    for (const char* path : {"clips/flicker.json", "clips/flicker_idle.json"})
        EXPECT_NE(AssetCache::Get().Load("AnimationClip", path, error), nullptr) << error;
    EXPECT_NE(AssetCache::Get().Load("AnimatorController", "clips/flicker_controller.json", error),
              nullptr)
        << error;
}

// One malformed clip and the part of the error text that identifies its fault. The match is by
// substring, so a case may give only the path or the path with its message.
struct BadClip {
    const char* json;
    const char* where;  ///< JSON path the message must name
};

TEST_F(ClipFileTest, BadClipFilesAreRefusedNamingFileAndPath) {
    // Each entry breaks one rule, and array positions in the expected path count from 0: two keys
    // at time 0 are reported at keys/1, the second of them. The cut-off file is 13 bytes long, so
    // its error sits just past the end, at column 14. The number limits follow the target types:
    // 1e39 is beyond a float, and 4294967296 is beyond a 32-bit int.
    const BadClip cases[] = {
        {R"({"length": "long"})", "/length: expected a number"},
        {R"({"length": -1})", "/length"},
        {R"({"lenght": 1})", "/lenght: unknown member"},
        {R"({"wrapMode": "sometimes"})", "/wrapMode"},
        {R"({"curves": [{"property": "localPosition.q", "keys": [[0, 1]]}]})",
         "/curves/0/property"},
        {R"({"curves": [{"property": "localPosition.x", "keys": [[0, 1], [0, 2]]}]})",
         "/curves/0/keys/1/time"},
        {R"({"curves": [{"property": "localPosition.x", "keys": [[0]]}]})", "/curves/0/keys/0"},
        {R"({"curves": [{"property": "localPosition.x"}]})", "/curves/0/keys"},
        {R"({"length": 1, "events": [{"time": 2, "message": "Late"}]})", "/events/0/time"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0/message"},
        {R"({"length": 1, "events": [{"time": 0.5, "message": "M", "arg": [1]}]})",
         "/events/0/arg"},
        {R"([1, 2])", "/: expected an object"},
        {R"({"length": 1,)", "invalid JSON at line 1, column 14 (byte 13)"},
        {R"({"length": 1e39})", "/length: expected a number from -3.4e38 to 3.4e38"},
        {R"({"length": 1, "events": [{"time": 0.5, "message": "M", "arg": 4294967296}]})",
         "/events/0/arg: expected a whole number from -2147483648 to 2147483647"},
        {R"({"length": 1, "events": [{"time": 0.5, "message": "M", "arg": -1e39}]})",
         "/events/0/arg: expected a number from"},
    };
    auto dir = std::filesystem::temp_directory_path() / "dunmoor_clip_test";
    std::filesystem::create_directories(dir);
    for (const BadClip& c : cases) {
        std::string file = (dir / "bad.json").string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the loader opens it. Each case overwrites the same file.
        std::ofstream(file) << c.json;
        std::string error;
        EXPECT_EQ(LoadAnimationClip(file, error), nullptr) << c.json;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        // Both the file name and the place inside it must appear, so that someone editing content
        // can find the fault from the message alone.
        EXPECT_NE(error.find(c.where), std::string::npos) << c.json << " -> " << error;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(ClipFileTest, KeysTakeTangentsFromTheInterpolation) {
    auto dir = std::filesystem::temp_directory_path() / "dunmoor_clip_tangents";
    std::filesystem::create_directories(dir);
    std::string file = (dir / "t.json").string();
    // Four curves share the same two keys, 0 at time 0 and 4 at time 2, and differ only in how
    // tangents are chosen, so any difference between them comes from the tangents. The keys mix
    // the short [time, value] form with the object form, which can carry its own outTangent.
    std::ofstream(file) << R"({"curves": [
        {"property": "localPosition.x", "interpolation": "linear", "keys": [[0, 0], [2, 4]]},
        {"property": "localPosition.y", "keys": [[0, 0], [2, 4]]},
        {"property": "localPosition.z", "interpolation": "constant", "keys": [[0, 0], [2, 4]]},
        {"property": "localScale.x", "keys": [{"time": 0, "value": 0, "outTangent": 4}, [2, 4]]}]})";
    std::string error;
    auto clip = LoadAnimationClip(file, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);  // from the last key
    const auto& c = clip->curves();
    // The line rises 4 over 2 seconds, a slope of 2, so at 0.5 s it stands at 1. The eased curve
    // below is compared with that same value.
    EXPECT_NEAR(c[0].curve.Evaluate(0.5f), 1.0f, 1e-5f);  // straight line
    EXPECT_LT(c[1].curve.Evaluate(0.5f), 1.0f);           // flat ends ease in
    EXPECT_FLOAT_EQ(c[2].curve.Evaluate(1.9f), 0.0f);     // steps at the key
    // Curves 1 and 3 both use the default interpolation, but curve 3 leaves its first key with
    // slope 4 instead of flat, so it must be higher early on.
    EXPECT_GT(c[3].curve.Evaluate(0.5f), c[1].curve.Evaluate(0.5f));
    std::filesystem::remove_all(dir);
}

}  // namespace
