#pragma once
// The project's own settings, read once from content/project.json:
//   {"links": {"website": "https://...", "facebook": "https://...", ...}}
// Web addresses are settings, not code, and only https:// addresses are taken: any
// other value is refused with a warning and reads as empty.
#include <string>
#include <string_view>

namespace host {

class ProjectSettings {
public:
    /// The web address of that name; empty when it is not set (or was refused).
    static std::string Link(std::string_view name);
    /// A top-level text setting ("supportContact"); empty when it is not set.
    static std::string Text(std::string_view name);
    /// Opens a link of the game (through Application::OpenURL) when it is a well-formed
    /// https:// address; anything else is refused with a warning. False when refused.
    static bool OpenLink(std::string_view url);
    /// A well-formed https:// address (the only kind the project stores).
    static bool IsSecureLink(std::string_view url);
    /// Installs settings from JSON text (tests); false with `error` when malformed.
    static bool SetText(std::string_view json, std::string& error);
    /// Forgets what was read (the next call reads the file again).
    static void Reset();
};

}  // namespace host
