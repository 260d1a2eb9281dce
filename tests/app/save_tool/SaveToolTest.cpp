/*
 * Runs the save tool inside the test process and checks its exit code, its JSON output and its
 * error messages. Each test starts with a folder that holds a game info file but no save game,
 * then adds, damages or leaves out the second file. Tool() passes the words to RunSaveTool with
 * string streams in place of the console and returns what came back as a ToolRun. The exit codes
 * expected here are 0 for success, 1 for a damaged file and 2 for a bad command line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/save_tool/SaveTool.h"
#include "flow/save/SaveFiles.h"
#include "host/storage/TempFolder.h"

namespace {

// The result of one call. json() parses the output again at each use and throws when the output is
// not valid JSON, so the tests that expect success assert the exit code first and print err if it
// is wrong.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
    nlohmann::json json() const { return nlohmann::json::parse(out); }
};

// The words are taken by value because argv holds pointers into these strings, which must stay
// alive and unmoved until RunSaveTool returns. No program name goes in front: argv[0] is already
// the first word, and an empty list gives a count of 0.
ToolRun Tool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = RunSaveTool(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrioGameData prio;
        prio.currentLevel = 3;
        prio.currentPart = "Hall";
        // A story state given as a bare number: ShowPrintsBothFiles expects the value 14 with a
        // null name, so a state the tool has no name for is still printed.
        prio.storyToLoad = static_cast<StoryStates>(14);
        ASSERT_TRUE(WriteSaveFile(dir_ / "DunGameInfo.dat", prio));
    }
    std::string dir() const { return dir_.path().string(); }
    TempFolder dir_;
};

TEST_F(SaveToolTest, ShowPrintsBothFilesAndMarksAMissingOneAbsent) {
    const ToolRun r = Tool({"show", "--data-dir", dir()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto files = r.json().at("files");
    // The order is fixed: the game info file comes first and the save game second, and an absent
    // file keeps its entry instead of shortening the list.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].at("status"), "ok");
    EXPECT_EQ(files[0].at("record"), "PrioGameData");
    const auto value = files[0].at("value");
    EXPECT_EQ(value.at("currentLevel"), 3);
    EXPECT_EQ(value.at("currentPart"), "Hall");
    EXPECT_EQ(value.at("storyToLoad"), (nlohmann::json{{"value", 14}, {"name", nullptr}}));
    EXPECT_EQ(files[1].at("path"), dir() + "/DunSaveGame.dat");
    EXPECT_EQ(files[1].at("status"), "absent");
}

TEST_F(SaveToolTest, ShowOfOneFileFindsItsRecordType) {
    // The file name says nothing about the record inside, so the tool has to find the type without
    // it.
    ASSERT_TRUE(WriteSaveFile(dir_ / "copy.dat", TheSaveGame{{{5, true, false}}, {}}));
    // main passes the words after "dunmoor save"; a leading "save" is accepted too.
    const ToolRun r = Tool({"save", "show", dir_ / "copy.dat"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = r.json();
    EXPECT_EQ(j.at("record"), "TheSaveGame");
    EXPECT_EQ(j.at("value").at("iActs"),
              nlohmann::json::parse(R"([{"index":5,"isDone":true,"isActive":false}])"));
    // An empty list is printed as [], not as null or a left-out key.
    EXPECT_EQ(j.at("value").at("trigs"), nlohmann::json::array());
}

// Mono's file with null list entries: shown where they stand; the game skips them.
TEST_F(SaveToolTest, ShowPrintsNullListEntriesWhereTheyStand) {
    const ToolRun r = Tool({"show", std::string(DUNMOOR_SOURCE_DIR) +
                                        "/tests/flow/save/golden/save_null_entries.dat"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto value = r.json().at("value");
    // Five entries with nulls at places 1, 3 and 4, counted from 0. The index field is the entry's
    // own data, 1 and 2 here, and not its place in the list.
    EXPECT_EQ(value.at("iActs"),
              nlohmann::json::parse(R"([{"index":1,"isDone":true,"isActive":true},
        null, {"index":2,"isDone":false,"isActive":false}, null, null])"));
    EXPECT_EQ(value.at("trigs"), nlohmann::json::parse("[null]"));
}

TEST_F(SaveToolTest, CheckFailsOnADamagedFileWithTheOffset) {
    // With the save game absent the check still succeeds, so the failure further down comes from
    // the damaged byte alone.
    ASSERT_EQ(Tool({"check", "--data-dir", dir()}).code, 0);

    auto bytes = EncodeSaveRecord(TheSaveGame{{{1, true, true}}, {}});
    // Header (17 bytes), library record (5 + 1 + name), then the root record's type byte.
    const std::size_t root = 17 + 5 + 1 + kSaveLibraryName.size();
    // Only this byte is changed. Everything before it still reads correctly, so the reported
    // offset must be exactly root.
    bytes[root] = 0x42;
    ASSERT_TRUE(host::File::WriteAllBytesAtomic(dir_ / "DunSaveGame.dat", bytes));
    const ToolRun check = Tool({"check", "--data-dir", dir()});
    EXPECT_EQ(check.code, 1);
    // One run reports both files: the good one on the output stream, the damaged one on the error
    // stream. A bad file does not hide the result for the other.
    EXPECT_NE(check.out.find("DunGameInfo.dat: ok (PrioGameData"), std::string::npos) << check.out;
    EXPECT_NE(check.err.find("DunSaveGame.dat: at byte " + std::to_string(root) + " ("),
              std::string::npos)
        << check.err;

    const ToolRun show = Tool({"show", dir_ / "DunSaveGame.dat"});
    EXPECT_EQ(show.code, 1);
    // For a single file the fields stand at the top level, not under "files", and the JSON is
    // printed even though the exit code is 1.
    EXPECT_EQ(show.json().at("status"), "damaged");
    EXPECT_EQ(show.json().at("offset"), root);
}

TEST_F(SaveToolTest, BadCommandLinesPrintUsage) {
    // In order: no words at all, an unknown command, an option without its value, two files, a
    // folder together with a file, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {{},
                                                       {"list"},
                                                       {"show", "--data-dir"},
                                                       {"check", "a.dat", "b.dat"},
                                                       {"show", "--data-dir", "x", "a.dat"},
                                                       {"check", "--verbose"}};
    for (const auto& args : bad) {
        const ToolRun r = Tool(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: dunmoor save show"), std::string::npos);
    }
}

}  // namespace
