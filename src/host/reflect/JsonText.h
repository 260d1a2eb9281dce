#pragma once
// Parsing of the JSON text of content files (scenes, prefabs, clips, the build list,
// input timelines) with an error that says where it broke and shows the place:
//   "scenes/Chapter3.json: invalid JSON at line 4, column 17 (byte 93): syntax error
//    while parsing object separator - unexpected '}'; near '...3, 1] }, {\"n...'"
// Never throws, whatever the bytes (numbers beyond the double range included).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host::json_text {

/// Parses `text`; false with `error` ("<label>: invalid JSON at ...", without the label
/// when it is empty) when it is not JSON.
bool Parse(std::string_view text, const std::string& label, nlohmann::json& out,
           std::string& error);

/// "line L, column C (byte B)" of the 0-based byte offset `at` in `text`.
std::string Place(std::string_view text, std::size_t at);

/// A short, safely quoted piece of `text` around the byte offset `at`.
std::string Excerpt(std::string_view text, std::size_t at);

}  // namespace host::json_text
