#pragma once
// Keys the game and the backends name. Mouse buttons are keys too, as on the
// platform, so GetKey(KeyCode::Mouse0) and GetMouseButton(0) read the same state.
#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

enum class KeyCode : int32_t {
    None = 0,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    W,
    A,
    S,
    D,
    E,
    Q,
    F,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Mouse0,
    Mouse1,
    Mouse2,
    P,
    F11,
    Count  ///< not a key: the size of per-key tables
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

/// The key's name as scene files and input scripts write it ("Escape", "Mouse0").
std::string_view KeyCodeName(KeyCode k);
/// The key of that name (exact, case-sensitive); empty for an unknown name or "None".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace host
