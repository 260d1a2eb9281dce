#pragma once
// Texts of the interface by term key, one JSON table per language in
// content/localization/<language>.json. A table is an object of strings; nested
// objects join their keys with "/": {"Menu": {"On_mode": "On"}} gives "Menu/On_mode".
#include <map>
#include <string>
#include <string_view>

namespace host {

class Localization {
public:
    /// Loads the table of a language (from the content folder); false with `error`
    /// filled when it is missing or malformed (the previous table then stays).
    static bool SetLanguage(std::string_view language, std::string& error);
    /// The current language. When no table has been loaded yet, loads that of the
    /// system's locale (SystemLanguage), or "English" when there is no table for it.
    static const std::string& language();
    /// The table name for the system's locale (LC_ALL, LC_MESSAGES, LANG: "de_DE.UTF-8"
    /// gives "German"); "English" for any locale without a table name here.
    static std::string SystemLanguage();
    /// Grows by one whenever a table is installed, so texts can follow a language change.
    static int revision();
    /// The text of a term key; a key the table lacks is returned unchanged, with a
    /// warning the first time it is asked for.
    static std::string Get(std::string_view termKey);
    /// Whether the current table has a text for the term key (no warning either way).
    static bool Has(std::string_view termKey);
    /// Installs a table from JSON text (tests, tools).
    static bool SetTable(std::string_view language, std::string_view json, std::string& error);
    static void Reset();
};

}  // namespace host
