#pragma once
// Reading the audio module's small JSON descriptors (sounds, mixer snapshots).
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host::audio_files {

/// `full` relative to the content folder, for messages ("sounds/drag.json").
std::string Relative(const std::string& full);

/// Reads `full` as one JSON object; false with `error` ("rel: /: reason") otherwise.
bool ReadObject(const std::string& full, const std::string& rel, nlohmann::json& out,
                std::string& error);

/// The first member of `obj` not named in `allowed`, if any (typos in content are errors).
std::optional<std::string> UnknownMember(const nlohmann::json& obj,
                                         std::initializer_list<std::string_view> allowed);

}  // namespace host::audio_files
