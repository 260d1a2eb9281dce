#pragma once
// Texts that come from files (save records, scene data, paths) may hold any bytes.
// Whatever reaches the log, the trace or a message goes through these first, so a
// damaged file can never turn a report about it into a failure of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace host::text {

/// Length of the valid UTF-8 sequence starting at s[i] (1 to 4), or 0 when the bytes
/// there are not one (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i);

bool IsValidUtf8(std::string_view s);

/// `s` with every byte that is not part of valid UTF-8 written as "\xNN"; valid text
/// (line breaks included) is returned unchanged.
std::string SafeUtf8(std::string_view s);

/// `s` in single quotes for a message: at most `maxBytes` bytes of it followed by
/// "..." and the full length when longer; invalid bytes and control characters as
/// "\xNN". Always valid UTF-8.
std::string Quote(std::string_view s, std::size_t maxBytes = 80);

}  // namespace host::text
