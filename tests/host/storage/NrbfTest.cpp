// The serialiser on records of its own: every member kind, nesting, repeats, limits.
// The game's records and Mono's bytes are tested in tests/flow/save and tests/interop.
#include <gtest/gtest.h>

#include <thread>

#include "host/storage/NrbfStreams.h"
#include "host/storage/NrbfTestRecords.h"
#include "host/storage/nrbf/Nrbf.h"

namespace {

using host::nrbf::ClassDesc;
using namespace nrbf_test;

// Fixes the expected root to Node, so a stream whose root is another class must fail.
host::StorageStatus DecodeNode(const std::vector<std::uint8_t>& bytes, Node& out,
                               host::nrbf::ReadOptions options = {}) {
    return host::nrbf::Decode(bytes, out, options);
}

TEST(NrbfRoundTrip, EveryMemberKindComesBackAsWritten) {
    // A .NET list first allocates four slots and then doubles, so 4 fills the first array and 5
    // needs the next. 0 covers the shared empty array, and 300 is a count that no longer fits in
    // one byte.
    const std::vector<std::size_t> listSizes = {0, 1, 4, 5, 300};
    for (std::size_t size : listSizes) {
        SCOPED_TRACE(size);
        Node n = Sample();
        n.more.clear();
        for (std::size_t i = 0; i < size; ++i)
            n.more.push_back({static_cast<int32_t>(i), std::nullopt});
        // Covers both ends of the 32-bit range: the largest list carries INT32_MIN and the others
        // INT32_MAX.
        n.id = size == 300 ? INT32_MIN : INT32_MAX;
        Node back;
        ASSERT_TRUE(DecodeNode(host::nrbf::Encode(n, kLib), back));
        EXPECT_EQ(back, n);
    }
}

TEST(NrbfRoundTrip, TextThatIsNotUtf8IsRepairedSoItCanBeReadBack) {
    Node n;
    n.leaf.tag = std::string("ok\xFF\xC3", 4);
    Node back;
    ASSERT_TRUE(DecodeNode(host::nrbf::Encode(n, kLib), back));
    // 0xFF cannot occur in UTF-8 and 0xC3 opens a two-byte character that is cut off here. Each of
    // them becomes one U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(back.leaf.tag, "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(NrbfWriter, LaysOutRecordsAsMonoDoes) {
    const auto bytes = host::nrbf::Encode(Sample(), kLib);
    // Held as a string so that byte patterns can be searched. The literals below give their
    // lengths because they contain zero bytes that would otherwise end them. The first 22 bytes
    // are the 17-byte header, the library record's type byte and its four-byte id.
    const std::string s(bytes.begin(), bytes.end());
    // Header, then the library with id 2 right away.
    EXPECT_EQ(s.substr(0, 22),
              std::string("\0\1\0\0\0\xFF\xFF\xFF\xFF\1\0\0\0\0\0\0\0\x0C\2\0\0\0", 22));
    // The second enum reuses the first one's metadata through negative ids: 01 -4 -3.
    EXPECT_NE(s.find(std::string("\x01\xFC\xFF\xFF\xFF\xFD\xFF\xFF\xFF", 9)), std::string::npos);
    // Empty `more` shares the static empty array: a zero-length BinaryArray.
    EXPECT_NE(s.find(std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00\x04\x04Leaf", 15)),
              std::string::npos);
    // 0x0B is MessageEnd, so nothing follows the last record.
    EXPECT_EQ(bytes.back(), 0x0B);
}

// A stream a writer of another runtime could produce for Sample()-like values.
Stream ForeignNode() {
    // The root record declares seven members, and the next three statements give their values in
    // that order. The objects it refers to, 4 and 5, come later in the stream, so a reader has to
    // hold such references open until the target appears.
    Stream s;
    const std::string list = "System.Collections.Generic.List`1[[Leaf, " + kLib + "]]";
    s.Header(1).Library(2);
    s.Class(1, "Node",
            {m::Int32("id"), m::Class("first", "Mood", 2), m::Int32("second"),
             m::Class("leaf", "Leaf", 2), m::SystemClass("leaves", list), m::Object("more"),
             m::Bool("flag")},
            2);
    // The 9 is `id`. The enum's class record then stands directly in the slot of `first`, with the
    // value 3.
    s.I32(9).Class(-3, "Mood", {m::Int32("value__")}, 2).I32(3);  // enum inline
    s.I32(42);                                                    // enum as a bare Int32
    s.Ref(4).Ref(5).Null().U8(7);  // `more` is null; flag byte 7 is true
    s.Class(4, "Leaf", {m::Int32("n"), m::String("tag")}, 2).I32(1).Str(6, "x");
    s.Class(5, list, {m::Class("_items", "Leaf[]", 2), m::Int32("_size"), m::Int32("_version")}, 0);
    // The list's own values: its array is object 7, _size is 2 and _version is 99.
    s.Ref(7).I32(2).I32(99);
    s.U8(0x10).I32(7).I32(3);           // ArraySingleObject, accepted for _items
    // Slot 0 of the array: a Leaf that takes its layout from object 4, with n = 2.
    s.ClassWithId(8, 4).I32(2).Ref(6);  // same string object as leaf.tag
    s.Null();
    // Slot 2 lies beyond _size 2, so this Leaf with n = 3 must not appear in the result even
    // though the array contains it.
    s.ClassWithId(9, 4).I32(3).Null();
    return s.End();
}

TEST(NrbfReader, AcceptsWhatOtherWritersProduce) {
    Node n;
    const auto status = DecodeNode(ForeignNode().bytes, n);
    ASSERT_TRUE(status) << status.ToString();
    EXPECT_EQ(n.id, 9);
    EXPECT_EQ(n.first, Mood::Angry);
    // The inline enum carried 3, which is Angry. The bare 42 on the next line is kept as a number,
    // since the reader does not insist on a named value.
    EXPECT_EQ(static_cast<int>(n.second), 42);
    EXPECT_EQ(n.leaf, (Leaf{1, "x"}));
    EXPECT_EQ(n.leaves, (std::vector<Leaf>{{2, "x"}}));  // _size 2 but slot 1 is null: skipped
    EXPECT_TRUE(n.more.empty());
    EXPECT_TRUE(n.flag);
}

TEST(NrbfReader, EveryTruncationFailsCleanlyAtTheEnd) {
    const auto full = host::nrbf::Encode(Sample(), kLib);
    // Tries each proper prefix, from no bytes at all to one byte short. The missing end is a
    // Format error in each case, and its offset may not point past the bytes that were supplied.
    for (std::size_t len = 0; len < full.size(); ++len) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + len);
        Node n;
        const auto status = DecodeNode(cut, n);
        ASSERT_FALSE(status) << len;
        ASSERT_EQ(status.error(), host::StorageError::Format);
        ASSERT_TRUE(status.offset().has_value());
        EXPECT_LE(*status.offset(), len) << status.ToString();
    }
}

TEST(NrbfReader, AnySingleByteDamageDecodesOrFailsWithoutHarm) {
    const auto full = host::nrbf::Encode(Sample(), kLib);
    for (std::size_t i = 0; i < full.size(); ++i) {
        // Chosen to hit different parts of the format: 0x00 and 0x01 are record types as well as
        // small counts, 0x09 is a reference, 0x7F is the longest one-byte length, 0x80 sets the
        // continuation bit, and 0xFF turns ids and sizes negative or huge.
        for (std::uint8_t v : {0x00, 0x01, 0x09, 0x7F, 0x80, 0xFF}) {
            auto damaged = full;
            damaged[i] = v;
            Node n;
            const auto status = DecodeNode(damaged, n);
            // Success is allowed, since a changed byte may just alter a number or a letter, or may
            // equal the old one. A failure has to say where it happened.
            if (!status) {
                EXPECT_TRUE(status.offset().has_value()) << status.ToString();
            }
        }
    }
}

TEST(NrbfReader, LimitsStopHostileStreamsEarly) {
    host::nrbf::ReadOptions few;
    // Sample() encodes to more than five objects, so a valid stream is stopped by the limit alone.
    few.maxObjects = 5;
    Node n;
    EXPECT_NE(DecodeNode(host::nrbf::Encode(Sample(), kLib), n, few)
                  .message()
                  .find("more than 5 objects"),
              std::string::npos);

    // Arrays nested inline, each inside the previous one's only slot.
    Stream deep;
    deep.Header(1).Library(2).Class(1, "Node", {m::Object("more")}, 2);
    // 100 arrays of length 1 go well past the depth limit of 64. Their ids run from 10 to 109
    // without repeats, so the duplicate check cannot be what rejects the stream.
    for (int i = 0; i < 100; ++i) deep.U8(0x10).I32(10 + i).I32(1);
    deep.Null();
    EXPECT_NE(DecodeNode(deep.End().bytes, n).message().find("nested deeper than 64"),
              std::string::npos);
}

// One broken stream with the reason the reader has to give. Checking the message matters because a
// stream could also be refused for an unrelated fault and hide a missing check.
struct Damage {
    const char* what;
    Stream stream;
    const char* message;  // a fragment of the expected message
};

TEST(NrbfReader, DamagedStreamsAreRejectedWithTheReason) {
    // A Leaf's values are an Int32 and then a string, so .I32(0).Null() completes one.
    const std::vector<Member> leafMembers = {m::Int32("n"), m::String("tag")};
    // Some streams stop right at their fault, while those whose fault lies in links between
    // objects run on to MessageEnd. "huge string" claims 2^28 - 1 bytes (FF FF FF 7F) with none
    // left, and "bad varint" stretches the length over five bytes, more bits than a length can
    // have. "null run overflows" puts four nulls into an array of three. "size beyond the array"
    // gives _size 5 to an array of two slots.
    const std::vector<Damage> cases = {
        {"no header", Stream().U8(0x0C), "no header record"},
        {"version 2", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0), "format version 2.0"},
        {"no end", Stream().Header(1).Library(2).Class(1, "Leaf", leafMembers, 2).I32(1).Null(),
         "without MessageEnd"},
        {"garbage after end",
         Stream().Header(1).Library(2).Class(1, "Leaf", leafMembers, 2).I32(1).Null().End().U8(0),
         "1 bytes after MessageEnd"},
        {"unknown record", Stream().Header(1).U8(0x42), "(0x42) at top level"},
        {"reference at top level", Stream().Header(1).Ref(1),
         "MemberReference (0x09) at top level"},
        {"undeclared library", Stream().Header(1).Class(1, "Leaf", leafMembers, 2), "library id 2"},
        {"metadata not seen yet", Stream().Header(1).Library(2).ClassWithId(1, 5), "metadata 5"},
        {"huge member count", Stream().Header(1).U8(0x05).I32(1).Lps("Leaf").I32(1 << 30),
         "member count 1073741824 exceeds"},
        {"huge string", Stream().Header(1).U8(0x06).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F),
         "exceeds the 0 bytes left"},
        {"bad varint",
         Stream().Header(1).U8(0x06).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F),
         "bad length prefix"},
        {"null run overflows", Stream().Header(1).U8(0x10).I32(1).I32(3).U8(0x0D).U8(4),
         "overflows"},
        {"null run in a member",
         Stream().Header(1).Library(2).Class(1, "Leaf", leafMembers, 2).I32(0).U8(0x0D).U8(2),
         "member slot"},
        {"dangling reference",
         Stream().Header(1).Library(2).Class(1, "Leaf", leafMembers, 2).I32(0).Ref(77).End(),
         "object id 77, which the stream does not contain"},
        {"duplicate id",
         Stream()
             .Header(1)
             .Library(2)
             .Class(1, "Leaf", leafMembers, 2)
             .I32(0)
             .Null()
             .Str(1, "a")
             .End(),
         "object id 1 used twice"},
        {"no root",
         Stream().Header(3).Library(2).Class(1, "Leaf", leafMembers, 2).I32(0).Null().End(),
         "root object id 3"},
        {"foreign class",
         Stream().Header(1).Library(2).Class(1, "Evil", leafMembers, 2).I32(0).Null().End(),
         "found class 'Evil' where 'Node' was expected"},
        {"unknown member",
         Stream()
             .Header(1)
             .Library(2)
             .Class(1, "Node", {m::Int32("id"), m::Int32("ghost")}, 2)
             .I32(0)
             .I32(0)
             .End(),
         "'Node' has no member 'ghost'"},
        {"wrong member type",
         Stream().Header(1).Library(2).Class(1, "Node", {m::String("id")}, 2).Str(2, "x").End(),
         "member 'id' of 'Node' is String on the wire, expected Int32"},
        {"list of another type",
         Stream()
             .Header(1)
             .Library(2)
             .Class(1, "Node", {m::Object("more")}, 2)
             .Ref(3)
             .Class(3, "System.Collections.Generic.List`1[[Evil, x]]",
                    {m::Object("_items"), m::Int32("_size")}, 0)
             .Null()
             .I32(0)
             .End(),
         "where a List of 'Leaf' was expected"},
        {"size beyond the array",
         Stream()
             .Header(1)
             .Library(2)
             .Class(1, "Node", {m::Object("more")}, 2)
             .Ref(3)
             .Class(3, "System.Collections.Generic.List`1[[Leaf, x]]",
                    {m::Object("_items"), m::Int32("_size")}, 0)
             .Ref(4)
             .I32(5)
             .U8(0x10)
             .I32(4)
             .I32(2)
             .U8(0x0D)
             .U8(2)
             .End(),
         "_size 5 but its array holds only 2"},
    };
    for (const Damage& c : cases) {
        Node n;
        const auto status = DecodeNode(c.stream.bytes, n);
        EXPECT_FALSE(status) << c.what;
        // Only a fragment is compared, so the wording around it can change without touching the
        // table.
        EXPECT_NE(status.message().find(c.message), std::string::npos)
            << c.what << ": " << status.ToString();
        EXPECT_TRUE(status.offset().has_value()) << c.what;
    }
}

TEST(NrbfReader, UnknownMembersCanBeSkippedOnRequest) {
    Stream s;
    // `ghost` sits between two known members and refers to an object. To skip it the reader has to
    // consume its value and still accept the Leaf that follows, or `flag` would be read from the
    // wrong byte.
    s.Header(1).Library(2).Class(
        1, "Node", {m::Int32("id"), m::Class("ghost", "Leaf", 2), m::Bool("flag")}, 2);
    s.I32(5)
        .Ref(3)
        .U8(1)
        .Class(3, "Leaf", {m::Int32("n"), m::String("tag")}, 2)
        .I32(0)
        .Null()
        .End();
    host::nrbf::ReadOptions skip;
    skip.skipUnknownMembers = true;
    // Strict, lenient, strict again: a layout checked once must not carry over to the
    // next stream under other options.
    for (bool lenient : {false, true, false}) {
        Node n;
        const auto status = DecodeNode(s.bytes, n, lenient ? skip : host::nrbf::ReadOptions{});
        // The strict rounds have to fail on `ghost` and the lenient one has to pass, so success
        // must equal `lenient`.
        ASSERT_EQ(status.ok(), lenient) << status.ToString();
        if (lenient) {
            // One value from before the skipped member and one from after it show that the reader
            // stayed in step.
            EXPECT_EQ(n.id, 5);
            EXPECT_TRUE(n.flag);
        }
    }
}

// What a decode gives, as text: the status, and the record when it was read.
std::string Outcome(const std::vector<std::uint8_t>& bytes) {
    Node n;
    std::vector<std::string> notes;
    host::nrbf::ReadOptions options;
    options.notes = &notes;
    const auto status = DecodeNode(bytes, n, options);
    std::string text = status.ToString();
    // Notes are part of the text, so two reads that differ just in what they noted count as
    // different.
    for (const std::string& note : notes) text += "; " + note;
    if (status) text += " id " + std::to_string(n.id) + (n == Sample() ? " sample" : " other");
    return text;
}

// A fresh thread has seen no layout, so its decode takes the full path every time; a
// warm thread reads streams of the usual form by the quick path. Both must agree, on
// good streams and on every damaged one.
TEST(NrbfReader, AWarmReadGivesWhatAColdReadGives) {
    const auto good = host::nrbf::Encode(Sample(), kLib);
    // Index 0 is the intact stream, which the warm-up below relies on. Index 1 is the foreign
    // layout, and the damaged copies follow, four for each byte of the good stream.
    std::vector<std::vector<std::uint8_t>> streams = {good, ForeignNode().bytes};
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (std::uint8_t v : {0x00, 0x01, 0x09, 0xFF}) {
            streams.push_back(good);
            streams.back()[i] = v;
        }
    }
    std::vector<std::string> cold(streams.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Joined at once, so one thread runs at a time and `cold` needs no lock.
        std::thread([&, i] { cold[i] = Outcome(streams[i]); }).join();
    }
    ASSERT_EQ(Outcome(good), cold[0]);  // warms this thread
    // These reads share one thread, so whatever a damaged stream leaves behind is also put to the
    // test by the streams after it.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        ASSERT_EQ(Outcome(streams[i]), cold[i]) << "stream " << i;
    }
}

TEST(NrbfReader, SkippedMembersAreNotedOnEveryRead) {
    Stream s;
    s.Header(1).Library(2).Class(1, "Leaf", {m::Int32("n"), m::Int32("ghost")}, 2);
    // The values are n = 4 and ghost = 5. If the skipped member were mistaken for the known one,
    // leaf.n would be 5.
    s.I32(4).I32(5).End();
    host::nrbf::ReadOptions skip;
    skip.skipUnknownMembers = true;
    // The second round meets a layout this thread has already seen, and the note about the ignored
    // member must not be lost for that reason.
    for (int read = 0; read < 2; ++read) {
        std::vector<std::string> notes;
        // Set again in each round because `notes` is local to the loop body and the previous
        // pointer no longer points to a live vector.
        skip.notes = &notes;
        Leaf leaf;
        ASSERT_TRUE(host::nrbf::Decode(s.bytes, leaf, skip));
        EXPECT_EQ(leaf.n, 4);
        EXPECT_EQ(notes, std::vector<std::string>{"'Leaf' member 'ghost' ignored"}) << read;
    }
}

TEST(NrbfReader, ALayoutSeenBeforeIsStillCheckedAgainstEachStream) {
    const auto good = host::nrbf::Encode(Sample(), kLib);
    Node n;
    // Makes the layout known to this thread, so the next read could be tempted to skip its checks.
    ASSERT_TRUE(DecodeNode(good, n));
    // The same bytes without the library record: the class layouts are unchanged, but
    // now name a library the stream never declares.
    const std::size_t libraryEnd = 17 + 5 + 1 + kLib.size();
    // Keeps the 17-byte header and drops the library record: 5 bytes for its type and id, 1 length
    // byte and the name. kLib has 60 characters, below the 128 at which the length would need a
    // second byte, so the rest starts at offset 83.
    std::vector<std::uint8_t> noLibrary(good.begin(), good.begin() + 17);
    noLibrary.insert(noLibrary.end(), good.begin() + libraryEnd, good.end());
    const auto status = DecodeNode(noLibrary, n);
    EXPECT_NE(status.message().find("library id 2 was not declared"), std::string::npos)
        << status.ToString();
    // A good stream still decodes after the failed one, so the failure has left nothing behind
    // that spoils the known layout.
    ASSERT_TRUE(DecodeNode(good, n));
    EXPECT_EQ(n, Sample());
}

TEST(NrbfReader, RootClassNameNamesTheRootOnlyForAWellFormedStream) {
    // `known` lists just Node while the root is a Leaf, so the name must come from the stream and
    // not from the list.
    const ClassDesc* known[] = {&Node::NrbfClass()};
    auto name = host::nrbf::RootClassName(host::nrbf::Encode(Leaf{}, kLib), known);
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(*name, "Leaf");
    auto bytes = host::nrbf::Encode(Leaf{}, kLib);
    // A single byte after MessageEnd makes the stream malformed, and then no name is given,
    // although the root record itself is intact.
    bytes.push_back(0);
    EXPECT_FALSE(host::nrbf::RootClassName(bytes, known).ok());
}

}  // namespace
