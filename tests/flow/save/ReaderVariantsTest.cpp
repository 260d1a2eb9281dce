// Streams that other writers (or Mono with other settings) produce for the game's
// records. Each must load to the same values Mono would load.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "flow/save/SaveFiles.h"
#include "host/storage/NrbfStreams.h"

// Readable failure output for the records.
void PrintTo(const ObjSave& o, std::ostream* os) {
    *os << "{" << o.index << "," << o.isDone << "," << o.isActive << "}";
}
// PrintToString prints each list element through the ObjSave overload above. Both overloads stay
// outside the anonymous namespace so that gtest can find them by argument-dependent lookup.
void PrintTo(const TheSaveGame& s, std::ostream* os) {
    *os << "iActs " << ::testing::PrintToString(s.iActs) << " trigs "
        << ::testing::PrintToString(s.trigs);
}

namespace {

using namespace nrbf_test;

struct PrioCase {
    const char* what;
    Stream stream;
};

// virtualReality is left at its default, which has to be false: PrioValues writes 0 for it, and
// the reordered stream omits the member altogether.
PrioGameData Expected() {
    PrioGameData p;
    p.currentLevel = 4;
    p.currentPart = "SaveHall";
    p.controllerSupport = true;
    p.storyToLoad = StoryStates::HouseOne;
    p.keysToKill = 2;
    p.hasKeySave = true;
    return p;
}

// PrioGameData's values after its member list, with the enum slot written by `enumSlot`.
template <class F>
Stream& PrioValues(Stream& s, F enumSlot) {
    // Values carry no names, so their order must match the member list: currentLevel, currentPart
    // as string object 3, virtualReality, controllerSupport, the enum slot, keysToKill,
    // hasKeySave.
    s.I32(4).Str(3, "SaveHall").U8(0).U8(1);
    enumSlot(s);
    return s.I32(2).U8(1);
}

TEST(ReaderVariants, PrioGameDataFromOtherWriters) {
    std::vector<PrioCase> cases;
    {
        Stream s;
        s.Header(1).Library(2).Class(1, "PrioGameData", PrioMembers(2), 2);
        PrioValues(s,
                   [](Stream& v) { v.Library(5, "Late, Version=1.0.0.0").StoryStates(4, 5, 1); });
        cases.push_back({"enum with a positive id and a library inside its slot", s.End()});
    }
    {
        // The member's type names library 5, which is declared only inside its slot.
        Stream s;
        // The reader cannot reject library 5 when it meets the member list, because the
        // declaration arrives only once the values are being read.
        s.Header(1).Library(2).Class(1, "PrioGameData", PrioMembers(5), 2);
        PrioValues(s,
                   [](Stream& v) { v.Library(5, "Late, Version=1.0.0.0").StoryStates(4, 5, 1); });
        cases.push_back({"a member type's library declared in the member's slot", s.End()});
    }
    {
        auto members = PrioMembers(2);
        // storyToLoad is the fifth member, hence index 4. With a primitive type its slot holds
        // just the four value bytes, with no class record around them.
        members[4] = m::Int32("storyToLoad");
        Stream s;
        s.Header(1).Library(2).Class(1, "PrioGameData", members, 2);
        PrioValues(s, [](Stream& v) { v.I32(1); });
        cases.push_back({"enum as a bare Int32", s.End()});
    }
    {
        Stream s;
        s.Header(1).Library(2).Class(1, "PrioGameData", PrioMembers(2), 2);
        // The slot of currentPart holds a reference to id 3, and the string itself comes after the
        // root's last value. The reader has to fill the member in later.
        s.I32(4).Ref(3).U8(0).U8(1).StoryStates(-4, 2, 1).I32(2).U8(1).Str(3, "SaveHall");
        cases.push_back({"string as a forward reference", s.End()});
    }
    {
        Stream s;
        s.Header(7, 0).Library(9);
        s.Class(7, "PrioGameData",
                {m::Bool("hasKeySave"), m::Class("storyToLoad", "StoryStates", 9),
                 m::Int32("keysToKill"), m::Object("currentPart"), m::Bool("controllerSupport"),
                 m::Int32("currentLevel")},
                9);
        // The values follow this stream's own member order, starting with hasKeySave. Its byte
        // 0x2A must read as true, so the reader may not insist on 1. The root is found through id
        // 7 from the header.
        s.U8(0x2A).StoryStates(-1, 9, 1).I32(2).Str(8, "SaveHall").U8(1).I32(4);
        cases.push_back({"members reordered, one missing, odd ids, truthy byte", s.End()});
    }
    for (const PrioCase& c : cases) {
        auto got = DecodeSaveRecord<PrioGameData>(c.stream.bytes);
        ASSERT_TRUE(got.ok()) << c.what << ": " << got.status().ToString();
        EXPECT_EQ(*got, Expected()) << c.what;
    }
}

// Unlike PrioCase, each case has its own expected record, because the streams hold different
// lists.
struct SaveCase {
    const char* what;
    Stream stream;
    TheSaveGame expected;
};

const std::vector<ObjSave> kTwo = {{3, true, false}, {-1, false, true}};

TEST(ReaderVariants, TheSaveGameFromOtherWriters) {
    std::vector<SaveCase> cases;
    {
        Stream s;
        s.Header(1).Library(2);
        s.ObjSave(6, 2, 3, true, false).ObjSave(7, 2, -1, false, true);
        // Three slots for a list of size 2: the trailing null is spare capacity and must not
        // become an entry. Each record refers only to earlier ones, and both root members name
        // list 4, so both lists come out equal to kTwo.
        s.ObjSaveArray(5, 3, 2).Ref(6).Ref(7).Null();
        s.List(4, 2).Ref(5).I32(2).I32(2);
        s.SaveGame(1, 2).Ref(4).Ref(4).End();
        cases.push_back(
            {"root last, backward references, one list twice, no ClassWithId", s, {kTwo, kTwo}});
    }
    {
        Stream s;
        s.Header(1000, 0).Library(9).SaveGame(1000, 9).Ref(-20).Null();
        s.List(-20, 9).Ref(30).I32(5).I32(77);
        // The runs must add up to the array length of 6: one null from the 0x0D run with its byte
        // count, the first object, two nulls from the 0x0E run with its Int32 count, the second
        // object, one single null. A _size of 5 still reaches the second object, and the nulls are
        // skipped.
        s.ObjSaveArray(30, 6, 9).U8(0x0D).U8(1).ObjSave(-5, 9, 3, true, false);
        s.U8(0x0E).I32(2).ClassWithId(31, -5).I32(-1).U8(0).U8(1).Null();
        cases.push_back(
            {"odd ids, inline elements, null runs of every style", s.End(), {kTwo, {}}});
    }
    {
        Stream s;
        s.Header(1).Library(2).SaveGame(1, 2);
        s.List(3, 2).Ref(4).I32(1).I32(1);         // iActs: list inline in the member slot
        s.ClassWithId(5, 3).Null().I32(0).I32(0);  // trigs: empty, no array at all
        // The array is spelled out field by field: record type 7, object id 4, single-dimension
        // kind 0, rank 1, length 1, element kind 4 for a class, then the class name and library 8.
        // Library 8 is declared just ahead because this record names it.
        s.Library(8, "Second, Version=0.0.0.0")
            .U8(0x07)
            .I32(4)
            .U8(0)
            .I32(1)
            .I32(1)
            .U8(4)
            .Lps("ObjSave")
            .I32(8);
        s.ObjSave(6, 8, 3, true, false).End();
        cases.push_back(
            {"inline list, null _items, second library mid-stream", s, {{kTwo[0]}, {}}});
    }
    {
        Stream s;
        s.Header(1).Library(2).SaveGame(1, 2).Ref(3).Null();
        s.List(3, 2).Ref(4).I32(1).I32(1);
        // One reference plus a run of INT32_MAX - 1 nulls fills the declared length exactly. A
        // reader that allocated or looped by that length would run out of memory or time here.
        s.ObjSaveArray(4, INT32_MAX, 2).Ref(5).U8(0x0E).I32(INT32_MAX - 1);
        s.ObjSave(5, 2, 3, true, false).End();
        cases.push_back({"a capacity of 2^31-1 costs nothing", s, {{kTwo[0]}, {}}});
    }
    for (const SaveCase& c : cases) {
        auto got = DecodeSaveRecord<TheSaveGame>(c.stream.bytes);
        ASSERT_TRUE(got.ok()) << c.what << ": " << got.status().ToString();
        EXPECT_EQ(*got, c.expected) << c.what;
    }
}

TEST(ReaderVariants, ExtraMembersFailUnlessSkippingIsAskedFor) {
    auto members = PrioMembers(2);
    members.push_back(m::Class("newer", "ObjSave", 2));
    Stream s;
    s.Header(1).Library(2).Class(1, "PrioGameData", members, 2);
    PrioValues(s, [](Stream& v) { v.StoryStates(-4, 2, 1); })
        .Ref(5)
        .ObjSave(5, 2, 0, false, false)
        .End();

    const auto strict = DecodeSaveRecord<PrioGameData>(s.bytes);
    EXPECT_NE(strict.status().message().find("no member 'newer'"), std::string::npos);
    // The error points at the start of the class record: 17 header bytes, then the library record
    // with 1 type byte, 4 id bytes, 1 length byte and the name. A name of 128 bytes or more would
    // need a second length byte and shift the sum.
    EXPECT_EQ(strict.status().offset(),
              17u + 5u + 1u + kLib.size());  // the class, after the library

    host::nrbf::ReadOptions skip;
    skip.skipUnknownMembers = true;
    const auto lenient = DecodeSaveRecord<PrioGameData>(s.bytes, skip);
    ASSERT_TRUE(lenient.ok()) << lenient.status().ToString();
    EXPECT_EQ(*lenient, Expected());
}

// A BinaryLibrary record may stand wherever a record may: in a member's slot, in an
// array's element slot, between records, each just before the class that names it.
TEST(ReaderVariants, LibraryRecordsWhereverARecordMayStand) {
    std::vector<SaveCase> cases;
    {
        Stream s;
        s.Header(1).Library(2).SaveGame(1, 2);
        s.Library(8, "Second, Version=0.0.0.0").List(3, 2);  // iActs: library, then the list
        s.Library(9, "Third, Version=0.0.0.0").ObjSaveArray(4, 2, 9);             // _items
        s.Library(10, "Fourth, Version=0.0.0.0").ObjSave(6, 10, 3, true, false);  // element 0
        // ClassWithId takes its layout from object 6, so nothing names library 11. Libraries 8 and
        // 12 are not named either, which means an unused declaration has to be accepted too.
        s.Library(11, "Fifth, Version=0.0.0.0").ClassWithId(7, 6).I32(-1).U8(0).U8(1);
        s.I32(2).I32(2);  // _size, _version
        s.Null();         // trigs
        s.Library(12, "Sixth, Version=0.0.0.0").End();
        cases.push_back({"libraries in member, array and element slots, and last", s, {kTwo, {}}});
    }
    {
        Stream s;
        s.Header(1).Library(2).SaveGame(1, 2).Ref(3).Ref(3);
        s.Library(8, "Second, Version=0.0.0.0");
        s.List(3, 2).Ref(4).I32(1).I32(1);
        s.Library(9, "Third, Version=0.0.0.0");
        s.ObjSaveArray(4, 1, 9).Ref(5);
        s.Library(10, "Fourth, Version=0.0.0.0").ObjSave(5, 10, 3, true, false).End();
        cases.push_back({"libraries between referenced records", s, {{kTwo[0]}, {kTwo[0]}}});
    }
    for (const SaveCase& c : cases) {
        auto got = DecodeSaveRecord<TheSaveGame>(c.stream.bytes);
        ASSERT_TRUE(got.ok()) << c.what << ": " << got.status().ToString();
        EXPECT_EQ(*got, c.expected) << c.what;
    }
    // A member type's library that the stream never declares is still refused.
    Stream s;
    // The member list names library 5 while the enum record itself names 2. Since a late
    // declaration is legal, refusal is possible only after the rest of the stream has been seen.
    s.Header(1).Library(2).Class(1, "PrioGameData", PrioMembers(5), 2);
    PrioValues(s, [](Stream& v) { v.StoryStates(4, 2, 1); });
    const auto got = DecodeSaveRecord<PrioGameData>(s.End().bytes);
    EXPECT_NE(got.status().message().find("library id 5 is never declared"), std::string::npos)
        << got.status().ToString();
}

// A newer game's file carries members this one does not have: the game reads it as
// Mono does, ignoring them, and still refuses classes it does not know the layout of.
TEST(ReaderVariants, TheGameIgnoresExtraMembersOfANewerFile) {
    auto members = PrioMembers(2);
    // Inserted between currentPart and virtualReality, so the unknown object's value lies in the
    // middle of the known ones. PrioValues writes those in one run and cannot be used here.
    members.insert(members.begin() + 2, m::Class("newer", "ObjSave", 2));
    members.push_back(m::Int32("extraCount"));
    Stream s;
    s.Header(1).Library(2).Class(1, "PrioGameData", members, 2);
    s.I32(4).Str(3, "SaveHall");
    s.Library(7, "Newer, Version=9.0.0.0").ObjSave(5, 7, 0, false, false);  // "newer"
    s.U8(0).U8(1).StoryStates(-4, 2, 1).I32(2).U8(1).I32(99).End();
    const std::string dir = ::testing::TempDir() + "/dunmoor-newer-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/DunGameInfo.dat";
    ASSERT_TRUE(host::File::WriteAllBytesAtomic(path, s.bytes));
    // No options are passed: ReadSaveFile tolerates unknown members by itself, whereas
    // DecodeSaveRecord with default options rejects them.
    auto got = ReadSaveFile<PrioGameData>(path);
    ASSERT_TRUE(got.ok()) << got.status().ToString();
    EXPECT_EQ(*got, Expected());
    std::filesystem::remove_all(dir);
}

}  // namespace
