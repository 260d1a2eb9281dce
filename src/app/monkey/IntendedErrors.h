#pragma once
// The error-level log lines the game writes on purpose. Any other error line in a
// monkey run is a failure. Keep this the one list: add a text here when a component
// is meant to report it at error level.
#include <array>
#include <string_view>

namespace monkey {

struct IntendedError {
    std::string_view text;
    bool suffix = false;  ///< the line ends with `text` (it starts with a variable part)
};

inline constexpr std::array kIntendedErrors = {
    // The enemy finds no place to jump to around himself or the player.
    IntendedError{"No Matchable Spawn!"},
    IntendedError{"No Matchable FollowSpawn!"},
    // A forced spawn asks for a behaviour the enemy cannot take now ("<name> is ...").
    IntendedError{" is not possible at this point!", true},
    // The advert network reports that a video could not be shown.
    IntendedError{"The ad failed to be shown."},
};

inline bool IsIntendedError(std::string_view line) {
    for (const IntendedError& e : kIntendedErrors) {
        if (!e.suffix && line == e.text) return true;
        if (e.suffix && line.size() > e.text.size() && line.ends_with(e.text)) return true;
    }
    return false;
}

}  // namespace monkey
