#pragma once
// UTF-8 checks for strings crossing the wire. .NET never writes invalid UTF-8 and
// decodes bad bytes as U+FFFD; both directions here do the same, so the game can
// always read back what it wrote.
#include <string>
#include <string_view>

namespace host::nrbf {

bool IsValidUtf8(std::string_view s);

/// `s` with every maximal invalid sequence replaced by U+FFFD (EF BF BD).
std::string SanitizeUtf8(std::string_view s);

/// `s` in single quotes for an error message: at most `maxBytes` bytes, then "..." and
/// the full length; bytes that are not valid UTF-8 and control characters as "\xNN".
std::string Quote(std::string_view s, std::size_t maxBytes = 80);

}  // namespace host::nrbf
