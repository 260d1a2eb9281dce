#pragma once
// Reading the audio module's small JSON descriptors (sounds, mixer snapshots).
#include <nlohmann/json.hpp>
#include <string>

namespace host::audio_files {

/// `full` relative to the content folder, for messages ("sounds/drag.json").
std::string Relative(const std::string& full);

/// Reads `full` as one JSON object; false with `error` ("rel: /: reason") otherwise.
bool ReadObject(const std::string& full, const std::string& rel, nlohmann::json& out,
                std::string& error);

}  // namespace host::audio_files
