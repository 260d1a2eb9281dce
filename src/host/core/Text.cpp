/*
 * Checks byte strings for valid UTF-8 and escapes what is not. Utf8SequenceAt judges the character
 * at one position, and the other functions advance by the length it returns. A result of 0 makes
 * IsValidUtf8 fail, while SafeUtf8 and Quote escape that single byte and try again at the next.
 */
#include "host/core/Text.h"

#include <cstdint>

namespace host::text {

namespace {

void AppendHex(std::string& out, std::uint8_t b) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    // The high half comes first: 0xE9 gives "\xE9".
    out += digits[b >> 4];
    out += digits[b & 0xF];
}

}  // namespace

// The caller must keep i below s.size(), as the first byte is read unchecked.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    if (b0 < 0x80) return 1;
    std::size_t n;
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is invalid: E2 82 AC gives 3, E2 82 alone gives
    // 0.
    if (i + n > s.size()) return 0;
    const auto b1 = static_cast<std::uint8_t>(s[i + 1]);
    if (b1 < lo || b1 > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        const auto b = static_cast<std::uint8_t>(s[i + k]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return n;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string SafeUtf8(std::string_view s) {
    if (IsValidUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + 16);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceAt(s, i);
        if (n == 0) {
            AppendHex(out, static_cast<std::uint8_t>(s[i]));
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string Quote(std::string_view s, std::size_t maxBytes) {
    std::string out = "'";
    std::size_t i = 0;
    // The limit counts bytes of the input, so escapes, four characters each, can make the result
    // longer.
    while (i < s.size() && i < maxBytes) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        const std::size_t n = Utf8SequenceAt(s, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            AppendHex(out, b);
            ++i;
        } else if (i + n > maxBytes) {
            // With a limit of 80, a two-byte character at index 79 is left out whole.
            break;  // never cut a character in two
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '\'';
    if (i < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

}  // namespace host::text
