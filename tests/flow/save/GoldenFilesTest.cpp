// The sample files written by Mono's BinaryFormatter (golden/, values in manifest.json):
// every one must decode to the listed values, and every one whose lists were filled by
// Add must come out of our writer byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "flow/save/SaveFiles.h"

namespace {

using nlohmann::json;

struct Golden {
    std::string file;
    std::string root;
    std::string library;
    json expected;
};

// Binary mode prevents newline translation and the iterators copy raw bytes, so the result can be
// compared exactly. A file that cannot be opened gives an empty vector instead of an error.
std::vector<std::uint8_t> ReadGolden(const std::string& name) {
    std::ifstream in(std::string(DUNMOOR_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both json::parse and at() throw, so a missing manifest, bad JSON or an absent key fails the
// calling test instead of quietly shortening the list.
std::vector<Golden> Manifest() {
    std::ifstream in(std::string(DUNMOOR_GOLDEN_DIR) + "/manifest.json");
    const json doc = json::parse(in);
    std::vector<Golden> out;
    for (const json& f : doc.at("files")) {
        out.push_back({f.at("file"), f.at("root_type"), f.at("library"), f.at("expected")});
    }
    return out;
}

PrioGameData ExpectedPrio(const json& e) {
    PrioGameData p;
    p.currentLevel = e.at("currentLevel");
    // Converting a JSON null to std::string would throw, so a null part leaves currentPart at its
    // default.
    if (!e.at("currentPart").is_null()) p.currentPart = e.at("currentPart").get<std::string>();
    p.virtualReality = e.at("virtualReality");
    p.controllerSupport = e.at("controllerSupport");
    p.storyToLoad = static_cast<StoryStates>(e.at("storyToLoad").at("value").get<int32_t>());
    p.keysToKill = e.at("keysToKill");
    p.hasKeySave = e.at("hasKeySave");
    return p;
}

// Null lists read as empty and null entries are skipped.
std::vector<ObjSave> ExpectedList(const json& list) {
    std::vector<ObjSave> out;
    if (list.is_null()) return out;
    for (const json& item : list.at("items")) {
        if (!item.is_null())
            out.emplace_back(item.at("index"), item.at("isDone"), item.at("isActive"));
    }
    return out;
}

// A list our writer reproduces: filled by Add, so capacity and _version follow from the size.
bool AddedList(const json& list) {
    if (list.is_null()) return false;
    const int size = list.at("size");
    // Follows the growth of List<T>: no storage while empty, 4 slots on the first Add, then
    // doubling. A size of 3 gives 4, 5 gives 8, and 100 gives 128. Size 0 needs its own case
    // because the loop could never double its way up from 0.
    int capacity = size == 0 ? 0 : 4;
    while (capacity < size) capacity *= 2;
    // ExpectedList drops null entries, so a list holding one would be encoded shorter than the
    // sample.
    for (const json& item : list.at("items")) {
        if (item.is_null()) return false;
    }
    // Each Add raises _version by one, so a list of three built this way has version 3. A removal
    // or a preset capacity can break one of the two equalities.
    return list.at("capacity") == capacity && list.at("version") == size;
}

bool Reproducible(const Golden& g) {
    if (g.root == "PrioGameData") return true;
    const json& e = g.expected;
    if (!AddedList(e.at("iActs")) || !AddedList(e.at("trigs"))) return false;
    // The only sharing our records produce is the empty array of two empty lists.
    for (const json& group : e.at("aliases")) {
        if (group != json::array({"iActs._items", "trigs._items"})) return false;
    }
    return true;
}

// The scan ends at the first mismatch or at the end of the shorter input. If one input is a prefix
// of the other, the reported byte is the shorter length: sizes 3 and 5 with equal starts give byte
// 3.
std::string FirstDifference(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "identical";
    return "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
}

TEST(GoldenFiles, EveryFileDecodesToItsListedValues) {
    for (const Golden& g : Manifest()) {
        SCOPED_TRACE(g.file);
        const auto bytes = ReadGolden(g.file);
        // Stops at an unreadable file before decoding it; ASSERT leaves the whole test, so later
        // entries go unchecked in that run.
        ASSERT_FALSE(bytes.empty());
        if (g.root == "PrioGameData") {
            auto got = DecodeSaveRecord<PrioGameData>(bytes);
            ASSERT_TRUE(got.ok()) << got.status().ToString();
            EXPECT_EQ(*got, ExpectedPrio(g.expected));
        } else {
            auto got = DecodeSaveRecord<TheSaveGame>(bytes);
            ASSERT_TRUE(got.ok()) << got.status().ToString();
            EXPECT_EQ(got->iActs, ExpectedList(g.expected.at("iActs")));
            EXPECT_EQ(got->trigs, ExpectedList(g.expected.at("trigs")));
        }
    }
}

TEST(GoldenFiles, WriterReproducesMonoBytesForTheSameValues) {
    // Entries that fail Reproducible are skipped silently, so the compared names are collected and
    // checked at the end. A filter that became too strict would show up there.
    std::set<std::string> compared;
    for (const Golden& g : Manifest()) {
        if (!Reproducible(g)) continue;
        SCOPED_TRACE(g.file);
        const auto mono = ReadGolden(g.file);
        std::vector<std::uint8_t> ours;
        if (g.root == "PrioGameData") {
            ours = EncodeSaveRecord(ExpectedPrio(g.expected), g.library);
        } else {
            TheSaveGame save{ExpectedList(g.expected.at("iActs")),
                             ExpectedList(g.expected.at("trigs"))};
            ours = EncodeSaveRecord(save, g.library);
        }
        // Comparing inside EXPECT_TRUE keeps gtest from printing both byte vectors;
        // FirstDifference supplies the sizes and the offset instead.
        EXPECT_TRUE(ours == mono) << FirstDifference(ours, mono);
        compared.insert(g.file);
    }
    // The cases that exercise distinct writer rules must be among those compared.
    for (const char* f : {"prio_normal.dat", "prio_null_part.dat", "prio_long_string.dat",
                          "save_empty.dat", "save_asymmetric.dat", "save_1.dat", "save_3.dat",
                          "save_4_full.dat", "save_100.dat", "save_empty_ver.dat"}) {
        EXPECT_TRUE(compared.count(f)) << f;
    }
}

TEST(GoldenFiles, FilesFromOtherWritersLoseOnlyWhatTheRecordsCannotHold) {
    std::vector<std::string> notes;
    host::nrbf::ReadOptions options;
    options.notes = &notes;
    auto nullLists = DecodeSaveRecord<TheSaveGame>(ReadGolden("save_null_lists.dat"), options);
    ASSERT_TRUE(nullLists.ok());
    EXPECT_TRUE(nullLists->iActs.empty() && nullLists->trigs.empty());
    EXPECT_EQ(notes, (std::vector<std::string>{"iActs: null list read as empty",
                                               "trigs: null list read as empty"}));
    // options still points at this vector, so it is emptied to let the exact comparison below see
    // the second decode's notes alone.
    notes.clear();
    auto nullEntries = DecodeSaveRecord<TheSaveGame>(ReadGolden("save_null_entries.dat"), options);
    ASSERT_TRUE(nullEntries.ok());
    EXPECT_EQ(nullEntries->iActs, (std::vector<ObjSave>{{1, true, true}, {2, false, false}}));
    EXPECT_EQ(notes, (std::vector<std::string>{"iActs: 3 null entries skipped",
                                               "trigs: 1 null entries skipped"}));
}

TEST(StoryStates, NameTableCoversEveryNamedValueAndNothingElse) {
    const std::pair<int32_t, const char*> table[] = {
        {-5, "None"},        {-2, "PreForest"},     {-1, "Forest"},
        {0, "ForestKey"},    {1, "HouseOne"},       {7, "HouseSeven"},
        {12, "HouseTwelfe"}, {13, "HouseThirteen"}, {15, "End"}};
    for (const auto& [value, name] : table) {
        EXPECT_EQ(StoryStatesName(static_cast<StoryStates>(value)), name);
        EXPECT_EQ(StoryStatesFromName(name), static_cast<StoryStates>(value));
    }
    // The table above samples nine values. The count of 18 fits -5, -2, -1, the run from 0 to 13,
    // and 15: 3 + 14 + 1.
    EXPECT_EQ(StoryStatesNames().size(), 18u);
    // These sit in the gaps between named values and just past the last one, where a range check
    // in place of a lookup would wrongly find a name.
    for (int32_t unnamed : {-4, -3, 14, 16}) {
        EXPECT_FALSE(StoryStatesName(static_cast<StoryStates>(unnamed))) << unnamed;
    }
    EXPECT_FALSE(StoryStatesFromName("HouseFourteen"));
}

}  // namespace
