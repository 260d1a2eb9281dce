/*
 * Checks, repairs and quotes UTF-8 text, leaving sequence decoding to host/core and doing only the
 * replacement loop itself.
 */
#include "host/storage/nrbf/Utf8.h"

#include <cstdint>

#include "host/core/Text.h"

namespace host::nrbf {

bool IsValidUtf8(std::string_view s) {
    return text::IsValidUtf8(s);
}

std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = text::Utf8SequenceAt(s, i);
        if (n != 0) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        // One mark stands for the whole broken run: E2 82 41 becomes U+FFFD and "A", because 82 is
        // skipped along with E2.
        out.append("\xEF\xBF\xBD");
        // Skip the lead byte and the continuation bytes that belonged to it.
        ++i;
        while (i < s.size() && (static_cast<std::uint8_t>(s[i]) & 0xC0) == 0x80 &&
               text::Utf8SequenceAt(s, i) == 0) {
            ++i;
        }
    }
    return out;
}

std::string Quote(std::string_view s, std::size_t maxBytes) {
    return text::Quote(s, maxBytes);
}

}  // namespace host::nrbf
