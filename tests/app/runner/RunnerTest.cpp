// The runner as a player starts it: whole runs on the shipped content or on a broken
// copy of it, with their exit status, narration and trace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "flow/save/SaveFiles.h"
#include "host/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace {

// Starts the runner through its command line and checks what a player would get: exit status,
// narration, error text, trace and the files in the data folder. Run adds the fixture's data
// folder, parses the arguments and plays the game, with status 2 for a refused command line or
// unusable content. BrokenContent supplies a content copy with one file replaced, and Trace reads
// a file of JSON lines back. The streams out and err belong to the fixture and gather the text of
// successive runs, so a test with several runs clears the stream it is going to search.
class RunnerTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-runner-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out, err;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        // Added at the end of every command line, so that saves and preferences stay inside the
        // temporary folder. A test that needs another data folder has to build its own arguments.
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        RunOptions o;
        std::string error;
        if (!ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error)) {
            // The parser's message goes to the same stream as the errors of RunGame, and 2 is also
            // what RunGame returns for broken content, so callers tell the two apart by the text
            // alone.
            err << error;
            return 2;
        }
        return RunGame(o, out, err);
    }
    /// A copy of the shipped content whose file `rel` is replaced by `text`.
    std::string BrokenContent(const std::string& rel, const std::string& text) {
        fs::path content = dir / "content";
        // Without an overwrite option fs::copy throws when a file is already there, so a second
        // call in one test needs the content folder removed first.
        fs::copy(DUNMOOR_CONTENT_DIR, content, fs::copy_options::recursive);
        std::ofstream(content / rel) << text;
        return content.string();
    }
    std::vector<nlohmann::json> Trace(const fs::path& p) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(p);
        // parse throws on a line that is not JSON, which fails the test that reads it. A file that
        // cannot be opened gives an empty list.
        for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
        return lines;
    }
};

TEST_F(RunnerTest, DemoPlaytestRunsThroughTheGameAndTracesIt) {
    fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(
        Run({"--headless", "--input", std::string(DUNMOOR_CONTENT_DIR) + "/playtests/demo.json",
             "--trace", trace.string()}),
        0)
        << err.str();
    std::vector<std::string> scenes;
    bool savedInfo = false, gameOver = false;
    int darkness = 0;
    std::vector<std::string> sounds, switchedOn, uses;
    int teleports = 0;
    for (auto& j : Trace(trace)) {
        if (j["event"] == "scene") scenes.push_back(j["name"]);
        // The last chapter ends with the drag; the menu follows without a loading scene.
        if (j["event"] == "state" && j["state"] == "GameOver")
            gameOver = scenes.back() == "Chapter5";
        if (j["event"] == "darkness") darkness += j["on"].get<bool>() ? 1 : 0;
        if (j["event"] == "log") {
            EXPECT_EQ(j["text"].get<std::string>().find("Localization"), std::string::npos)
                << "every text of a normal run has its translation: " << j["text"];
        }
        if (j["event"] == "file" && j["path"].get<std::string>().ends_with("/DunGameInfo.dat"))
            savedInfo = true;
        if (j["event"] == "sound") sounds.push_back(j["clip"]);
        if (j["event"] == "active" && j["active"] == true) switchedOn.push_back(j["path"]);
        if (j["event"] == "teleport") ++teleports;
        // Every outcome is kept here, refused ones too, so the list is searched for single entries
        // and not compared whole.
        if (j["event"] == "interact")
            uses.push_back(j["path"].get<std::string>() + " " + j["outcome"].get<std::string>());
    }
    // The walks pass the chapters' triggers: the sound circling the head, the
    // jump-scare picture with the object it switches on, and the enemy's forced and
    // mansion spawns among his jumps.
    auto has = [](const std::vector<std::string>& v, const char* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(has(sounds, "Whisper"));
    EXPECT_TRUE(has(sounds, "JumpScareSting"));
    EXPECT_TRUE(has(switchedOn, "PortraitTorn"));
    EXPECT_TRUE(has(switchedOn, "Player/Overlay/Flicker/ScarePicture"));
    EXPECT_GE(teleports, 4);
    // Chapter4's dial puzzle, worked with the controller axis: both dials turned (four
    // clicks), the compartment opens by itself, and the player takes its key.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "DialClick"), 4);
    EXPECT_TRUE(has(uses, "Compartment remote"));
    EXPECT_TRUE(has(uses, "StudyKey used"));
    EXPECT_TRUE(has(switchedOn, "Player/NeckX/NeckY/Head/Cam/TheKeys/KeyOne"));
    EXPECT_NE(out.str().find("Mansion spawn"), std::string::npos);
    // Chapter4 comes twice: the run goes back to the menu and continues from there, which is why
    // one newGame and one continue event are expected below.
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "IntroScene", "Loading", "Chapter3",
                                                "Loading", "Chapter4", "MainMenu", "Loading",
                                                "Chapter4", "Loading", "Chapter5", "MainMenu"}));
    EXPECT_TRUE(savedInfo);
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(darkness, 2) << "darkness falls in the drag and again at the end";
    // The last line is the end event, so the trace was finished in order and not cut off.
    EXPECT_EQ(Trace(trace).back()["event"], "end");
    EXPECT_NE(out.str().find("scene Chapter3 (3)"), std::string::npos);
    // The menu's buttons, clicked by path, send their analytics events.
    std::vector<std::string> events;
    // The analytics file has the same form as the trace, one JSON object to a line, and lies in
    // the folder that Run adds.
    for (auto& j : Trace(dir / "data" / "analytics.jsonl")) events.push_back(j["event"]);
    EXPECT_EQ(std::count(events.begin(), events.end(), "newGame"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "continue"), 1);
}

// What the demo run sounds like, as the headless output mixes it: not silence.
TEST_F(RunnerTest, DemoPlaytestCanBeRecorded) {
    fs::path wav = dir / "demo.wav";
    ASSERT_EQ(Run({"--headless", "--quiet", "--input",
                   std::string(DUNMOOR_CONTENT_DIR) + "/playtests/demo.json", "--record-audio",
                   wav.string()}),
              0)
        << err.str();
    std::string error;
    auto clip = host::ReadWav(wav.string(), "demo.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_GT(clip->length(), 20.0f);
    double energy = 0;
    // Squares keep positive and negative samples from cancelling out. The root of their mean is
    // the loudness measured: samples of a constant 0.01 give 0.01, ten times the limit, while
    // silence gives 0.
    for (float v : clip->data()) energy += static_cast<double>(v) * v;
    EXPECT_GT(std::sqrt(energy / clip->data().size()), 1e-3) << "the run is silent";
}

TEST_F(RunnerTest, BrokenContentStopsWithAMessageAndNonZeroStatus) {
    // An empty scene leaves --scene out of the command line. The message is searched for within
    // the error text, so an entry may stop before the parser's own wording.
    struct Case {
        std::string file, text, scene, message;
    };
    // Bytes count from 0 and columns from 1: the first text is 13 bytes long, so its missing end
    // is byte 13, column 14. In the clips text the second line starts at byte 14, so the stray
    // brace at byte 26 is in column 26 - 14 + 1 = 13. The text with zero bytes is given its length
    // of 8, since a plain literal would end at the first zero. The lone \xE9 is no valid UTF-8
    // sequence. Errors in a prefab or clip also name the place in the scene that uses it.
    const Case cases[] = {
        {"scenes/MainMenu.json", "{\"objects\": [", "",
         "scenes/MainMenu.json: invalid JSON at line 1, column 14 (byte 13): "},
        {"scenes/Chapter3.json",
         R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "Chapter3",
         "scenes/Chapter3.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {"scenes/Loading.json",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadingScript", "skull": "Gone"}]}]})",
         "Loading",
         "scenes/Loading.json: /objects/0/components/0/skull: reference 'Gone' does not name an "
         "object of the scene"},
        {"build.json", R"({"scenes": ["MainMenu", "Missing"]})", "",
         "build.json: /scenes/1: scene file scenes/Missing.json is missing"},
        {"build.json", R"({"scenes": []})", "", "build.json: /scenes: the build lists no scene"},
        {"build.json", "{\"scenes\": [\"MainMenu\",]}", "",
         "build.json: invalid JSON at line 1, column 24 (byte 23): "},
        {"prefabs/Player.json", "{\"root\": {\"name\": 1e999}}", "Chapter3",
         "prefabs/Player.json: invalid JSON at line 1, column 19 (byte 18): number overflow "
         "parsing '1e999'; near '{\"root\": {\"name\": 1e999}}' (prefab used at "
         "scenes/Chapter3.json: /objects/0)"},
        {"scenes/Loading.json", std::string("\xFF\xFE{\0\"\0o\0", 8), "Loading",
         "scenes/Loading.json: invalid JSON at line 1, column 1 (byte 0): "},
        {"scenes/Loading.json", "{\"objects\": [{\"name\": \"caf\xE9\"}]}", "Loading",
         "scenes/Loading.json: invalid JSON at line 1, column "},
        {"clips/intro.json", "{\"length\": 1,\n \"curves\": [}", "IntroScene",
         "scenes/IntroScene.json: /objects/0/components/3/clip: clips/intro.json: invalid JSON "
         "at line 2, column 13 (byte 26): "},
    };
    for (const Case& c : cases) {
        // BrokenContent cannot copy over the files of the previous case.
        fs::remove_all(dir / "content");
        std::string content = BrokenContent(c.file, c.text);
        err.str("");
        const fs::path trace = dir / "trace.jsonl";
        std::vector<std::string> args{"--headless", "--frames", "3",           "--content",
                                      content,      "--trace",  trace.string()};
        if (!c.scene.empty()) args.insert(args.end(), {"--scene", c.scene});
        EXPECT_EQ(Run(args), 2) << c.file;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NO_THROW(Trace(trace)) << "every trace line is JSON";
    }
}

TEST_F(RunnerTest, BadCommandLinesAreRefused) {
    // The first entry spells out its type because the type of the list is deduced from it; nested
    // braces alone give the compiler nothing to go by. The rows try a missing value, two limits
    // that exclude each other, values out of range such as 4294967296, one more than 32 unsigned
    // bits hold, fractions where whole numbers are due, non-finite numbers and unknown words.
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames"},
                                          {"--seconds", "2", "--frames", "3"},
                                          {"--frame-time", "0"},
                                          {"--bogus"},
                                          {"--hrtf", "maybe"},
                                          {"--scene", "Nowhere"},
                                          {"--input", "/no/such/timeline.json"},
                                          {"--seconds", "inf"},
                                          {"--seconds", "nan"},
                                          {"--seconds", "1e300"},
                                          {"--seconds", "1e400"},
                                          {"--seconds", "0x10"},
                                          {"--frames", "1e30"},
                                          {"--frames", "2.5"},
                                          {"--frame-time", "nan"},
                                          {"--frame-time", "1e-300"},
                                          {"--seed", "4294967296"},
                                          {"--seed", "1.5"},
                                          {"--trace-sample", "1e30"},
                                          {"--network", "cable"},
                                          {"--ads-ready", "1"},
                                          {"--ads-result", "Watched"},
                                          {"--ads-delay", "-1"},
                                          {"--ads-delay", "1e300"},
                                          {"--platform", "console"}}) {
        err.str("");
        // Run takes its own copy of args, so the message still shows the row as written; the size
        // check covers rows of a single word.
        EXPECT_EQ(Run(args), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(err.str().empty());
    }
    // A name of any length or bytes is shown short and safe.
    err.str("");
    // 1u << 20 is 1048576 letters and one bad byte follows, which gives the 1048577 in the
    // message. The message reports this length in place of the whole name, to stay below 300
    // bytes.
    EXPECT_EQ(Run({"--scene", std::string(1u << 20, 'x') + "\xFF"}), 2);
    EXPECT_LT(err.str().size(), 300u) << err.str().substr(0, 300);
    EXPECT_NE(err.str().find("(1048577 bytes) is not in the build list"), std::string::npos);
}

/// The bytes of `p`, or empty when it cannot be read.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A damaged save must never end the game: its error names the fault with the bytes
// quoted safely, the trace and the narration go on, and both files stay for inspection.
TEST_F(RunnerTest, EverySingleByteDamageOfASaveFileIsSurvivedAndBothFilesKept) {
    fs::path data = dir / "data";
    PrioGameData info;
    info.currentLevel = 2;
    info.currentPart = "SaveHall";
    info.keysToKill = 1;
    TheSaveGame save;
    save.iActs = {{0, true, true}, {1, false, true}};
    save.trigs = {{0, true, false}};
    const auto infoBytes = EncodeSaveRecord(info);
    const auto saveBytes = EncodeSaveRecord(save);
    fs::path timeline = dir / "continue.json";
    std::ofstream(timeline)
        << R"([{"at": 0.05, "send": {"tag": "Gamemaster", "message": "Continue"}}])";
    fs::path trace = dir / "trace.jsonl";
    // The values take turns by position: byte 7 gets damages[7 % 5], which is 0x00.
    const std::uint8_t damages[] = {0xFF, 0x80, 0x00, 0xC3, 0x7F};
    // 0 damages the game-info file and 1 the save-game file; the other one is written intact.
    for (int which = 0; which < 2; ++which) {
        const auto& clean = which == 0 ? infoBytes : saveBytes;
        for (size_t at = 0; at < clean.size(); ++at) {
            std::string damaged(clean.begin(), clean.end());
            damaged[at] = static_cast<char>(damages[at % std::size(damages)]);
            // A byte that already had the chosen value would be left undamaged. Flipping bits with
            // 0x55 makes it differ: 0x00 becomes 0x55.
            if (damaged[at] == static_cast<char>(clean[at])) damaged[at] ^= 0x55;
            fs::create_directories(data);
            std::string good0(infoBytes.begin(), infoBytes.end());
            std::string good1(saveBytes.begin(), saveBytes.end());
            // Both files are written anew for each run, so damage does not add up, and this array
            // keeps the exact bytes for the comparison at the end.
            std::string files[2] = {which == 0 ? damaged : good0, which == 1 ? damaged : good1};
            std::ofstream(data / "DunGameInfo.dat", std::ios::binary) << files[0];
            std::ofstream(data / "DunSaveGame.dat", std::ios::binary) << files[1];
            out.str("");
            err.str("");
            // The game-info file is read at start; the save-game file when a chapter continues.
            std::vector<std::string> args{"--headless", "--seconds", which == 0 ? "0.1" : "1.3",
                                          "--input", timeline.string()};
            // Every second byte runs with a trace and the others without, so both ways of running
            // meet damaged files.
            if (at % 2 == 0) args.insert(args.end(), {"--trace", trace.string()});
            ASSERT_EQ(Run(args), 0) << "file " << which << " byte " << at << ": " << err.str();
            if (at % 2 == 0) {
                auto lines = Trace(trace);
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back()["event"], "end") << "byte " << at;
            }
            EXPECT_NE(out.str().find("end after"), std::string::npos) << "byte " << at;
            // The files must hold just the bytes put there: neither repaired, nor emptied, nor
            // replaced by a new save.
            EXPECT_EQ(Bytes(data / "DunGameInfo.dat"), files[0]) << "byte " << at;
            EXPECT_EQ(Bytes(data / "DunSaveGame.dat"), files[1]) << "byte " << at;
        }
    }
}

// A FIFO would block a read for good: content, timelines, save and preference files
// that are not regular files are refused with a clear error, and nothing waits.
TEST_F(RunnerTest, FifosInPlaceOfFilesAreRefusedNotWaitedOn) {
    // mkfifo fails if the path exists, hence the removal first. A failing ASSERT in the lambda
    // returns from the lambda only, not from the test.
    auto fifo = [](const fs::path& p) {
        fs::remove(p);
        ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
    };
    {
        std::string content = BrokenContent("prefabs/Player.json", "");
        fifo(fs::path(content) / "prefabs/Player.json");
        err.str("");
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--content", content, "--scene", "Chapter3"}),
                  2);
        EXPECT_NE(err.str().find("prefab file 'prefabs/Player.json' is a FIFO, not a regular file"),
                  std::string::npos)
            << err.str();
    }
    {
        fs::remove_all(dir / "content");
        std::string content = BrokenContent("sounds/interaction/box_open.json", "");
        fifo(fs::path(content) / "sounds/interaction/box_open.json");
        err.str("");
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--content", content, "--scene", "Chapter3"}),
                  2);
        EXPECT_NE(err.str().find("box_open.json: /: cannot be read: is a FIFO, not a regular file"),
                  std::string::npos)
            << err.str();
    }
    {
        fifo(dir / "timeline.json");
        err.str("");
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--input", (dir / "timeline.json").string()}),
                  2);
        EXPECT_NE(err.str().find("timeline.json: is a FIFO, not a regular file"), std::string::npos)
            << err.str();
    }
    // Files in the data folder are handled otherwise than content: the run goes on to status 0,
    // and the notice is looked for in the narration.
    for (const char* name : {"DunGameInfo.dat", "DunSaveGame.dat", "prefs.json"}) {
        // A fresh folder for each name, so only one pipe is there at a time.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fifo(dir / "data" / name);
        out.str("");
        EXPECT_EQ(Run({"--headless", "--frames", "3"}), 0) << name;
        EXPECT_NE(out.str().find(std::string(name) + " is a FIFO, not a regular file"),
                  std::string::npos)
            << name << ": " << out.str();
    }
}

// A save killed half-way leaves temporary files; the next start clears them and only them.
TEST_F(RunnerTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtStart) {
    fs::create_directories(dir / "data");
    // The first two names are a save file's name, .tmp- and six characters. The third has eight
    // characters after the dash and the fourth belongs to no save file, so both must stay.
    for (const char* name : {"DunGameInfo.dat.tmp-a1B2c3", "DunSaveGame.dat.tmp-XyZ123",
                             "DunSaveGame.dat.tmp-toolong1", "notes.tmp-abcdef"})
        std::ofstream(dir / "data" / name) << "partial";
    EXPECT_EQ(Run({"--headless", "--frames", "3"}), 0) << err.str();
    EXPECT_FALSE(fs::exists(dir / "data" / "DunGameInfo.dat.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(dir / "data" / "DunSaveGame.dat.tmp-XyZ123"));
    EXPECT_TRUE(fs::exists(dir / "data" / "DunSaveGame.dat.tmp-toolong1"));
    EXPECT_TRUE(fs::exists(dir / "data" / "notes.tmp-abcdef"));
}

// A data folder whose path is not UTF-8: the saves are traced and narrated with the
// bad bytes written as hex.
TEST_F(RunnerTest, ADataFolderPathThatIsNotUtf8IsTracedSafely) {
    // The t ends the second hex escape, as it is not a hex digit; a letter from a to f there would
    // be read as part of it.
    const fs::path data = dir / "d\xFF\xFEta";
    fs::path trace = dir / "trace.jsonl";
    // Parsed and run by hand, because Run would add its own --data-dir.
    std::vector<std::string> args{"--headless",
                                  "--seconds",
                                  "4",
                                  "--input",
                                  std::string(DUNMOOR_CONTENT_DIR) + "/playtests/demo.json",
                                  "--trace",
                                  trace.string(),
                                  "--data-dir",
                                  data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
    ASSERT_EQ(RunGame(o, out, err), 0) << err.str();
    bool saved = false;
    // Reading the trace already proves that its lines are JSON with the odd path in them, as parse
    // throws on bytes that are not UTF-8.
    for (auto& j : Trace(trace))
        if (j["event"] == "file")
            saved = j["path"].get<std::string>().find("/d") != std::string::npos;
    EXPECT_TRUE(saved);
    EXPECT_NE(out.str().find("d\\xFF\\xFEta/DunGameInfo.dat"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, DesktopPlaytestWalksPausesChangesASettingAndQuits) {
    fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Run({"--headless", "--input",
                   std::string(DUNMOOR_CONTENT_DIR) + "/playtests/desktop_menus.json", "--trace",
                   trace.string(), "--trace-sample", "10"}),
              0)
        << err.str();
    std::vector<std::string> scenes;
    std::vector<nlohmann::json> samples;  // where the player is in Chapter3
    for (auto& j : Trace(trace)) {
        if (j["event"] == "scene") scenes.push_back(j["name"]);
        // The latest scene is the one at that point of the trace, so samples from the menu, the
        // intro and the loading scene are left out.
        if (j["event"] == "sample" && scenes.back() == "Chapter3") samples.push_back(j);
        if (j["event"] == "log") {
            EXPECT_EQ(j["text"].get<std::string>().find("Input timeline"), std::string::npos)
                << "every click found its button: " << j["text"];
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "IntroScene", "Loading", "Chapter3"}));
    ASSERT_GE(samples.size(), 2u);
    const auto& first = samples.front();
    const auto& last = samples.back();
    // Positions are x, y, z; the distance below takes 0 and 2 and leaves out the height.
    auto at = [](const nlohmann::json& s, int i) { return s["player"][i].get<float>(); };
    auto yaw = [](const nlohmann::json& s) {
        // 57.2958 is 180 / pi. The angle is 0 looking along z and grows towards x: a view of (1,
        // 0, 0) gives 90 degrees, so turning right raises it.
        return std::atan2(s["view"][0].get<float>(), s["view"][2].get<float>()) * 57.2958f;
    };
    const float walked = std::hypot(at(last, 0) - at(first, 0), at(last, 2) - at(first, 2));
    EXPECT_GT(walked, 0.5f) << "the stick walks: the menu chose the controller mode";
    EXPECT_GT(yaw(last) - yaw(first), 1.0f) << "the mouse turned the view to the right";
    // An exact frame count can be asked for because the same input plays the same run.
    EXPECT_EQ(Trace(trace).back()["frames"], 510) << "Quit ends the run in that frame";
    // Preferences are read from disk after the run, so this shows that the changed setting was
    // saved and not merely applied.
    std::ifstream prefs(dir / "data" / "prefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_NE(text.str().find("\"invertY\""), std::string::npos) << text.str();
}

TEST_F(RunnerTest, QuitIsOfferedOnTheDesktopBuildOnly) {
    // The menu's Quit button, clicked by path: the desktop quits at once, the phone
    // build has no such button (an error in the log) and plays on to its end.
    const fs::path timeline = dir / "quit.json";
    std::ofstream(timeline) << R"({"events": [{"at": 2.5, "click": "MenuCanvas/QuitButton"}]})";
    for (const char* platform : {"desktop", "phone"}) {
        const fs::path trace = dir / (std::string(platform) + ".jsonl");
        ASSERT_EQ(Run({"--headless", "--platform", platform, "--seconds", "4", "--input",
                       timeline.string(), "--trace", trace.string()}),
                  0)
            << err.str();
        const auto lines = Trace(trace);
        const double end = lines.back()["seconds"];
        bool refused = false;
        for (auto& j : lines)
            if (j["event"] == "log" && j["level"] == "error")
                refused = j["text"].get<std::string>().find("QuitButton") != std::string::npos;
        // Made a std::string because == on two char pointers compares addresses and not text.
        if (std::string(platform) == "desktop") {
            // The click comes at 2.5 s; 0.1 s is left for the frame that handles it.
            EXPECT_LT(end, 2.6) << "Quit ends the run";
            EXPECT_FALSE(refused);
        } else {
            EXPECT_GT(end, 3.9);
            EXPECT_TRUE(refused);
        }
    }
}

}  // namespace
