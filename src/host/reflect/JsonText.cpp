/*
 * Parses JSON text once without exceptions and, only when that fails, a second time with
 * exceptions on to learn where and why it broke. The byte offset from the second pass goes through
 * Place for line and column and through Excerpt for the quoted surroundings, while Reason trims
 * the library's message.
 */
#include "host/reflect/JsonText.h"

#include <algorithm>

#include "host/core/Text.h"

namespace host::json_text {

namespace {

// nlohmann's message without its prefix and without the bytes it last read (they may be
// anything; the excerpt shows them quoted instead).
std::string Reason(const std::string& what) {
    std::string r = what;
    if (auto p = r.find("] "); p != std::string::npos) r = r.substr(p + 2);
    if (auto p = r.find(", column "); p != std::string::npos)
        if (auto q = r.find(": ", p); q != std::string::npos) r = r.substr(q + 2);
    if (auto p = r.find("; last read"); p != std::string::npos) r = r.substr(0, p);
    return text::SafeUtf8(r.substr(0, 160));
}

}  // namespace

std::string Place(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    const std::size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
    const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t column =
        lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(at) + ")";
}

// For at = 93 the piece covers bytes 69 to 116. The dots go just inside the quote marks, on a side
// where text was left out.
std::string Excerpt(std::string_view text, std::size_t at) {
    constexpr std::size_t kBefore = 24, kLength = 48;
    const std::size_t from = at > kBefore ? at - kBefore : 0;
    std::string_view piece = text.substr(std::min(from, text.size()), kLength);
    std::string q = text::Quote(piece, kLength);
    if (from > 0) q.insert(1, "...");
    if (from + kLength < text.size()) q.insert(q.size() - 1, "...");
    return q;
}

bool Parse(std::string_view text, const std::string& label, nlohmann::json& out,
           std::string& error) {
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!out.is_discarded()) return true;
    std::size_t at = text.size();
    std::string reason = "not valid JSON";
    try {
        nlohmann::json again = nlohmann::json::parse(text.begin(), text.end());
        (void)again;
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and uses 0 for no position, so 94 becomes offset 93.
        at = e.byte > 0 ? e.byte - 1 : 0;
        reason = Reason(e.what());
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the range of a double: find it to show where.
        reason = Reason(e.what());
        const std::string w = e.what();
        if (auto p = w.find('\''); p != std::string::npos)
            if (auto q = w.find('\'', p + 1); q != std::string::npos)
                at = std::min(text.find(w.substr(p + 1, q - p - 1)), text.size());
    }
    error = (label.empty() ? "" : label + ": ") + "invalid JSON at " + Place(text, at) + ": " +
            reason + "; near " + Excerpt(text, at);
    return false;
}

}  // namespace host::json_text
