// The JSON index of scene files must read exactly what the document parser reads:
// accept and refuse the same texts, give the same values, and word refusals the same.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/reflect/JsonScan.h"
#include "host/reflect/JsonText.h"

namespace {

using host::json_text::JsonScan;
using nlohmann::json;

// The two headings only sort the list: the test takes its verdict from json::accept(), so a text
// under the wrong heading would still pass. Entries are C strings and end at their first NUL, so
// the one with \x00 is read as an array that is never closed.
const char* const kTexts[] = {
    // accepted
    "{}",
    "[]",
    " [1, -0, 0.5, -2.5e-3, 1E+2, 18446744073709551615, -9223372036854775808] ",
    "18446744073709551616",
    "-9223372036854775809",
    "1e-400",
    "\"\\u00e9\\ud83d\\ude00\\/\\b\"",
    "{\"a\": 1, \"a\": 2, \"b\": {\"a\": [true, false, null]}}",
    "\xEF\xBB\xBF{\"bom\": 1}",
    "{\"k\\u0065y\": \"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"}",
    "[[[[[[[[[[]]]]]]]]]]",
    "\"\\u0000\"",
    "\t\r\n 7 \n",
    // refused
    "",
    " ",
    "{",
    "[1,]",
    "{\"a\":1,}",
    "{\"a\" 1}",
    "{a: 1}",
    "[01]",
    "[1.]",
    "[.5]",
    "[-]",
    "[1e]",
    "[+1]",
    "1e400",
    "-1e400",
    "[\"\x01\"]",
    "[\"\\x\"]",
    "[\"\\ud800\"]",
    "[\"\\udc00\"]",
    "[\"\\ud800\\u0041\"]",
    "[\"\\u12G4\"]",
    "[\"\xC0\xAF\"]",
    "[\"\xED\xA0\x80\"]",
    "[\"\xF4\x90\x80\x80\"]",
    "[\"\xE2\x82\"]",
    "[\"\xFF\"]",
    "\"open",
    "[true false]",
    "tru",
    "nul",
    "[1] 2",
    "{} x",
    "\xEF\xBB{}",
    "[\"a\"\x00]",
    "{\"a\":}",
    "[,1]",
    "{,}",
    "\x80",
};

TEST(JsonScan, AcceptsWhatTheDocumentParserAcceptsAndReadsTheSameValues) {
    for (const char* t : kTexts) {
        const std::string text = t;
        const bool accepted = json::accept(text);
        JsonScan scan;
        std::string error;
        // Stops at the first disagreement, so the values below are read only after a successful
        // scan.
        ASSERT_EQ(scan.Scan(text, "f.json", error), accepted) << text << " -> " << error;
        if (accepted) {
            EXPECT_EQ(scan.root().ToDocument(), json::parse(text)) << text;
        }
    }
    // NUL bytes, which a C string cannot hold: after the value they end the text.
    for (const std::string& text : {std::string("[1,\0 2]", 7), std::string("{} \0 x", 6),
                                    std::string("[\"\0\"]", 5), std::string("7\0", 2)}) {
        // The explicit lengths keep the bytes after the NUL in the string; built from the literal
        // alone, "[1,\0 2]" would shrink from 7 bytes to 3.
        JsonScan scan;
        std::string error;
        EXPECT_EQ(scan.Scan(text, "f.json", error), json::accept(text)) << error;
    }
}

TEST(JsonScan, NumbersKeepTheKindsTheDocumentParserGivesThem) {
    JsonScan scan;
    std::string error;
    // A plain whole number is unsigned, a minus sign makes it signed, and a point or exponent
    // makes it floating even when the value is whole. The last number is one more than the largest
    // 64-bit unsigned value, so it becomes floating too.
    ASSERT_TRUE(scan.Scan("[5, -5, 5.0, 1e2, 18446744073709551616]", "", error));
    std::vector<host::json_text::JsonValue> v;
    for (auto e : scan.root()) v.push_back(e);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(v[0].is_number_unsigned() && v[0].AsUint64() == 5);
    // is_number_integer() also holds for unsigned numbers, so the extra test is what tells the two
    // kinds apart.
    EXPECT_TRUE(v[1].is_number_integer() && !v[1].is_number_unsigned() && v[1].AsInt64() == -5);
    for (int i : {2, 3, 4}) EXPECT_TRUE(v[i].is_number() && !v[i].is_number_integer()) << i;
    // The value is 2 to the power 64, which a double holds exactly, so nothing is lost to
    // rounding.
    EXPECT_DOUBLE_EQ(v[4].AsDouble(), 18446744073709551616.0);
}

TEST(JsonScan, RefusalsReadAsTheDocumentParserWordsThem) {
    // Four kinds of refusal: a trailing comma, a number too large for a double on the second line,
    // half of a surrogate pair, and an empty text.
    for (const char* t :
         {"{\"objects\": [1, 2,]}", "{\n  \"a\": [1e999]\n}", "[\"\\ud800\"]", ""}) {
        JsonScan scan;
        std::string fast, slow;
        json doc;
        EXPECT_FALSE(scan.Scan(t, "scenes/S.json", fast));
        EXPECT_FALSE(host::json_text::Parse(t, "scenes/S.json", doc, slow));
        // Compares the whole message, so the position and the wording must agree as well as the
        // refusal.
        EXPECT_EQ(fast, slow);
        // rfind() with position 0 matches only at the start, so this checks that the message
        // begins with the file name.
        EXPECT_EQ(fast.rfind("scenes/S.json: invalid JSON at line ", 0), 0u) << fast;
    }
}

TEST(JsonScan, MembersAreFoundByTheirDecodedKeysAndTheLastOfARepeatedKeyWins) {
    JsonScan scan;
    std::string error;
    ASSERT_TRUE(scan.Scan(R"({"n\u0061me": "x", "tag": 1, "tag": "T\"q"})", "", error));
    const auto root = scan.root();
    // The size counts members as they stand in the text, so the repeated key counts twice: 3, not
    // 2.
    EXPECT_EQ(root.size(), 3u);
    EXPECT_EQ(root["name"].AsString(), "x");
    EXPECT_EQ(root["tag"].AsString(), "T\"q");
    // A key must match in full: the beginning of "name" finds nothing, and neither does its
    // escaped spelling. find() answers with an invalid value in that case.
    EXPECT_FALSE(root.contains("nam"));
    EXPECT_FALSE(root.find("n\\u0061me").valid());
}

}  // namespace
