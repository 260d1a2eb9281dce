/*
 * Loads small scenes written as JSON and checks the live objects that result, or the exact message
 * when a scene is refused. Two probe components are registered by field name, which is how the
 * loader fills them and how references and event calls reach them. Most tests pass a snippet
 * straight to the loader and then look objects up by path. The build list tests write files below
 * a temporary directory, install the list, ask the scene manager for a scene and take a step
 * before looking. Hook order is collected in a vector shared by the whole file, so it has to be
 * cleared before the load being measured.
 */
#include <filesystem>
#include <fstream>

#include "host/reflect/TypeInfo.h"
#include "host/scenefile/SceneFiles.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// The value 7 differs from the position 1 in the list, so a loader that stored the position of the
// name would be noticed.
enum class Mood : int32_t { Calm = 0, Scared = 7 };

// A plain record, not a component. In a scene it is written as a nested object inside the
// component that holds it.
struct Settings {
    int32_t count = 0;
    std::string label;
};

// Holds one field of each kind the tests set from JSON. The counter at the end is not registered,
// so a scene cannot set it; it only shows how often the message arrived.
struct Holder : Component {
    int32_t number = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vector3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    AnimationCurve curve;
    Settings settings;
    std::vector<int32_t> list;
    GameObject* other = nullptr;
    Transform* otherTransform = nullptr;
    Ref<Holder> peer;
    std::vector<Holder*> peers;
    InterfaceEvent onUse;
    int used = 0;
    void Use() { ++used; }
};

// Hook order of a scene load: every object exists before any Awake runs.
std::vector<std::string> order;
struct OrderProbe : Component {
    std::string id;
    void Awake() {
        // The number of live objects goes into the entry. With two objects in the scene,
        // "x.Awake:2" shows that the second one existed before the first was woken.
        order.push_back(id + ".Awake:" + std::to_string(Engine::Current().objects().size()));
    }
    void Start() { order.push_back(id + ".Start"); }
};

}  // namespace

// These are the names a scene may use for the enumeration; "Angry" is not among them and is
// refused.
HOST_ENUM(Mood, {{"Calm", 0}, {"Scared", 7}});
HOST_RECORD(Settings) {
    t.Field("count", &Settings::count);
    t.Field("label", &Settings::label);
}
// The quoted names are the keys a scene may use, and a key that is not registered, such as
// "numbr", is an error. A new field has to be added here before a scene can set it. The "enabled"
// key works without an entry of its own.
HOST_COMPONENT(Holder) {
    t.Field("number", &Holder::number);
    t.Field("speed", &Holder::speed);
    t.Field("flag", &Holder::flag);
    t.Field("text", &Holder::text);
    t.Field("offset", &Holder::offset);
    t.Field("tint", &Holder::tint);
    t.Field("mood", &Holder::mood);
    t.Field("curve", &Holder::curve);
    t.Field("settings", &Holder::settings);
    t.Field("list", &Holder::list);
    t.Field("other", &Holder::other);
    t.Field("otherTransform", &Holder::otherTransform);
    t.Field("peer", &Holder::peer);
    t.Field("peers", &Holder::peers);
    t.Field("onUse", &Holder::onUse);
    // Registering the method as a message lets an event entry in a scene call it by name.
    t.Message("Use", &Holder::Use);
}
HOST_COMPONENT(OrderProbe) {
    t.Field("id", &OrderProbe::id);
}

namespace {

class SceneFileTest : public testing_support::EngineTest {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory,
    // which TearDown deletes whole.
    std::string root =
        std::filesystem::temp_directory_path() / ("dunmoor-scene-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(root + "/scenes");
        std::filesystem::create_directories(root + "/prefabs");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The path is relative to the temporary root, and its directory must exist already; SetUp
    // makes the ones for scenes and prefabs. The stream closes before the call returns, so a load
    // may follow at once.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root + "/" + rel) << text;
    }
    // Text loaded this way has no file name, so its errors begin with "(snippet)". The root is
    // still passed, because prefab paths are resolved against it.
    bool Load(const std::string& text, std::string& error) {
        return scenefile::LoadObjectsFromText(text, root, error);
    }
};

// Keys written twice (the last counts, and a bad first value is never looked at) and
// keys written with escapes read as the document parser always read them.
TEST_F(SceneFileTest, RepeatedAndEscapedKeysReadAsBefore) {
    std::string error;
    // In the raw string the escape reaches the JSON parser as written and spells "name", so the
    // object is called B. The first values of "layer", "number" and "other" would each be refused
    // if they were looked at.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "A", "n\u0061me": "B", "layer": "x", "layer": 3, "children": [{"name": "C"}],
         "components": [{"type": "Holder", "number": "bad", "number": 5, "other": "nowhere",
            "other": "B/C", "settings": {"count": 1, "count": 2}, "enabled": 1, "enabled": false}]}
    ]})",
                     error))
        << error;
    GameObject* b = GameObject::Find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->layer(), 3);
    auto* h = b->GetComponent<Holder>();
    EXPECT_EQ(h->number, 5);
    // A path with a slash goes from parent to child, here to the object C below B.
    EXPECT_EQ(h->other, GameObject::Find("B/C"));
    EXPECT_EQ(h->settings.count, 2);
    EXPECT_FALSE(h->enabled());
}

TEST_F(SceneFileTest, EveryFieldKindIsSetByName) {
    std::string error;
    // A comes first and refers to B and B/C, so references can be resolved only once all objects
    // of the scene are known.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "A", "tag": "Player", "layer": 2, "position": [1, 2, 3], "rotation": [30, 0, 0],
         "components": [{"type": "Holder", "number": 4, "speed": 1.5, "flag": true, "text": "hi",
            "offset": [1, 0, 2], "tint": [1, 0, 0], "mood": "Scared", "curve": [[0, 0, 0, 1], [1, 1, 1, 0]],
            "settings": {"count": 3, "label": "x"}, "list": [1, 2, 3], "other": "B/C", "otherTransform": "B",
            "peer": "B", "peers": ["B", {"path": "A", "component": "Holder"}],
            "onUse": [{"target": "B", "message": "Use"}]}]},
        {"name": "B", "components": [{"type": "Holder", "enabled": false}], "children": [{"name": "C"}]}
    ]})",
                     error))
        << error;
    auto* a = GameObject::Find("A")->GetComponent<Holder>();
    auto* b = GameObject::Find("B")->GetComponent<Holder>();
    EXPECT_EQ(a->number, 4);
    EXPECT_EQ(a->speed, 1.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->text, "hi");
    EXPECT_EQ(a->offset, Vector3(1, 0, 2));
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(a->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(a->mood, Mood::Scared);
    EXPECT_NEAR(a->curve.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_EQ(a->settings.count, 3);
    EXPECT_EQ(a->list, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(a->other, GameObject::Find("B/C"));
    EXPECT_EQ(a->otherTransform, GameObject::Find("B")->transform());
    EXPECT_EQ(a->peer.get(), b);
    // A list of references keeps the order of the file. A plain path takes the component type from
    // the field, while the longer form names it; the second entry leads back to the component
    // itself.
    EXPECT_EQ(a->peers, (std::vector<Holder*>{b, a}));
    EXPECT_FALSE(b->enabled());
    a->onUse.Invoke();
    // B's component was loaded disabled, and the message still reaches it.
    EXPECT_EQ(b->used, 1);
    EXPECT_EQ(a->gameObject()->layer(), 2);
    EXPECT_NEAR(a->transform()->eulerAngles().x, 30, 1e-3);
}

TEST_F(SceneFileTest, EventCallsByTagFindTheirTargetWhenCalled) {
    std::string error;
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Holder",
        "onUse": [{"targetTag": "Keeper", "message": "Use"}]}]}]})",
                     error))
        << error;
    auto* a = GameObject::Find("A")->GetComponent<Holder>();
    a->onUse.Invoke();  // nobody has the tag yet: nothing happens
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->SetTag("Keeper");
    auto* k = keeper->AddComponent<Holder>();
    // The same event now finds its target, so the tag is looked up on each call and the earlier
    // miss is not remembered.
    a->onUse.Invoke();
    EXPECT_EQ(k->used, 1);
}

TEST_F(SceneFileTest, ErrorsNameFilePathAndExpectation) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are compared whole. Indices in the path count from 0 and the path ends at the
    // faulty key. The last case differs from the missing path above it: B exists but lacks the
    // component the field needs.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "number": "four"}]}]})",
         "(snippet): /objects/0/components/0/number: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "(snippet): /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "numbr": 1}]}]})",
         "(snippet): /objects/0/components/0/numbr: unknown field of Holder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "Missing/Path"}]}]})",
         "(snippet): /objects/0/components/0/other: reference 'Missing/Path' does not name an "
         "object of the scene"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mood": "Angry"}]}]})",
         "(snippet): /objects/0/components/0/mood: unknown name 'Angry' of Mood"},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         "(snippet): /objects/0/colour: unknown object key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "B"}]}, {"name": "B"}]})",
         "(snippet): /objects/0/components/0/peer: object 'B' has no Holder"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Each refused text describes at least one object, so an equal count shows that nothing
        // was created or left behind.
        size_t before = engine.objects().size();
        EXPECT_FALSE(Load(c.text, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(engine.objects().size(), before)
            << "a refused scene must not leave objects behind";
    }
    std::string error;
    EXPECT_FALSE(Load("{\"objects\": [", error));
    // The text is 13 characters long and breaks off there. The column counts from 1 and the byte
    // from 0, which gives 14 and 13. What follows the colon is the parser's own wording and is not
    // compared.
    EXPECT_NE(error.find("(snippet): invalid JSON at line 1, column 14 (byte 13): "),
              std::string::npos)
        << error;
}

TEST_F(SceneFileTest, PrefabsWithOverridesAndLocalReferences) {
    // The reference "./Eye" starts at the object that holds the component, so each use of the
    // prefab points to its own Eye.
    Write("prefabs/P.json",
          R"({"root": {"name": "P", "components": [{"type": "Holder", "other": "./Eye"}],
        "children": [{"name": "Eye", "components": [{"type": "Holder", "number": 1}]}]}})");
    std::string error;
    // An override's path starts at the root of the prefab, and without a path it applies to the
    // root itself. The name given at the use replaces P.
    ASSERT_TRUE(Load(R"({"objects": [
        {"prefab": "prefabs/P.json", "name": "First", "position": [5, 0, 0],
         "set": [{"path": "Eye", "component": "Holder", "field": "number", "value": 9},
                 {"component": "Holder", "field": "enabled", "value": false}]},
        {"prefab": "prefabs/P.json", "name": "Second"}
    ]})",
                     error))
        << error;
    GameObject* first = GameObject::Find("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(first->GetComponent<Holder>()->other, GameObject::Find("First/Eye"));
    EXPECT_EQ(GameObject::Find("First/Eye")->GetComponent<Holder>()->number, 9);
    // The override of 9 belongs to the first use only; the second keeps the 1 from the file.
    EXPECT_EQ(GameObject::Find("Second/Eye")->GetComponent<Holder>()->number, 1);
    EXPECT_FALSE(first->GetComponent<Holder>()->enabled()) << "a use may switch a component off";
    EXPECT_TRUE(GameObject::Find("Second")->GetComponent<Holder>()->enabled());
    EXPECT_EQ(GameObject::Find("Second")->GetComponent<Holder>()->other,
              GameObject::Find("Second/Eye"));

    EXPECT_FALSE(Load(R"({"objects": [{"prefab": "../outside.json"}]})", error));
    EXPECT_EQ(error, "(snippet): /objects/0/prefab: expected a path inside content/");
}

TEST_F(SceneFileTest, BuildListLoadsByIndexAndRefusesBrokenScenes) {
    Write("build.json", R"({"scenes": ["One", "Two"]})");
    std::string error;
    // The list names two scenes and neither file exists. The message is about the first.
    EXPECT_FALSE(scenefile::InstallBuild(engine, root, error));
    EXPECT_EQ(error, "build.json: /scenes/0: scene file scenes/One.json is missing");

    Write("scenes/One.json",
          R"({"objects": [{"name": "X", "components": [{"type": "OrderProbe", "id": "x"}]},
                                             {"name": "Y", "components": [{"type": "OrderProbe", "id": "y"}]}]})");
    Write("scenes/Two.json",
          R"({"objects": [{"name": "Z", "components": [{"type": "Holder", "speed": "fast"}]}]})");
    // Installing succeeds although Two.json holds a bad speed, so this checks that the files are
    // there and leaves that fault to the load.
    ASSERT_TRUE(scenefile::InstallBuild(engine, root, error)) << error;
    // The vector is global and may hold entries of earlier tests.
    order.clear();
    std::vector<std::string> seen;
    engine.activeSceneChanged.Connect(
        [&](Scene, Scene s) { order.push_back("changed:" + s.name); });
    SceneManager::LoadScene("One");
    Step();
    // Both objects wake first, then the change of scene is announced, and only then do the Start
    // hooks run, in the order of the file.
    EXPECT_EQ(order, (std::vector<std::string>{"x.Awake:2", "y.Awake:2", "changed:One", "x.Start",
                                               "y.Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);

    // Index 1 is "Two" in the build list. Its load fails with a fatal error of the engine, not
    // with a return value.
    SceneManager::LoadScene(1);
    Step();
    EXPECT_TRUE(engine.hasFatalError());
    EXPECT_EQ(engine.fatalError(),
              "scenes/Two.json: /objects/0/components/0/speed: expected a number");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One")
        << "the old scene stays when the new one is refused";
    EXPECT_NE(GameObject::Find("X"), nullptr);
}

TEST_F(SceneFileTest, SceneLoadKeepsPersistentObjects) {
    Write("build.json", R"({"scenes": ["One"]})");
    Write("scenes/One.json", R"({"objects": [{"name": "X"}]})");
    std::string error;
    ASSERT_TRUE(scenefile::InstallBuild(engine, root, error)) << error;
    SceneManager::LoadScene(0);
    Step();
    GameObject* keep = GameObject::Create("Keep");
    Object::DontDestroyOnLoad(keep);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle after the
    // reload.
    Ref<GameObject> x(GameObject::Find("X"));
    SceneManager::LoadScene("One");
    Step();
    EXPECT_FALSE(x);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    // The same scene is loaded again, so this X is a new object; the old one is gone.
    EXPECT_NE(GameObject::Find("X"), nullptr);
}

}  // namespace
