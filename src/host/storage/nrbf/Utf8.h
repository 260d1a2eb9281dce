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

}  // namespace host::nrbf
