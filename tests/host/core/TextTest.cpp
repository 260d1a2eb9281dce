// Texts from damaged files on their way to the log and to messages.
#include <gtest/gtest.h>

#include "host/core/Log.h"
#include "host/core/Text.h"

namespace {

TEST(TextTest, InvalidBytesAreWrittenAsHexAndValidTextIsKept) {
    struct Case {
        std::string in, safe;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 line\nnext", "caf\xC3\xA9 line\nnext"},
        {"Pri\xFFGame", "Pri\\xFFGame"},
        {"\xC3", "\\xC3"},                    // cut in the middle of a character
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xC0\xAF", "\\xC0\\xAF"},           // an overlong form
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::text::SafeUtf8(c.in), c.safe);
        EXPECT_TRUE(host::text::IsValidUtf8(host::text::SafeUtf8(c.in)));
    }
}

TEST(TextTest, QuoteEscapesControlsAndShortensLongTexts) {
    EXPECT_EQ(host::text::Quote("a\tb\xFF"), "'a\\x09b\\xFF'");
    const std::string huge(100u << 20, 'x');
    const std::string q = host::text::Quote(huge, 10);
    EXPECT_EQ(q, "'xxxxxxxxxx'... (104857600 bytes)");
    // A character is never cut in two.
    EXPECT_EQ(host::text::Quote("ab\xC3\xA9", 3), "'ab'... (4 bytes)");
}

TEST(TextTest, TheLogHandsEverySinkValidText) {
    host::LogCapture log;
    host::Log::Error("found class 'Pri\xFF\xFEGameData'");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "found class 'Pri\\xFF\\xFEGameData'");
}

}  // namespace
