/*
 * Converts between KeyCode values and their names through one table indexed by the enum value.
 */
#include "host/input/KeyCode.h"

#include <array>

namespace host {

namespace {
// Must follow the order of KeyCode: entry 8 is "W" because KeyCode::W is 8.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",       "Escape",      "Space",  "Return",  "Backspace", "Tab",
    "LeftShift",  "LeftControl", "W",      "A",       "S",         "D",
    "E",          "Q",           "F",      "UpArrow", "DownArrow", "LeftArrow",
    "RightArrow", "Mouse0",      "Mouse1", "Mouse2",  "P",         "F11"};
}  // namespace

std::string_view KeyCodeName(KeyCode k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Starts past None, so the text "None" yields no key.
    for (int i = 1; i < kKeyCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace host
