#pragma once
// Curves on component properties: a clip curve that names a component class
// ("Image", "Light", "MeshRenderer") and a property of it ("fillAmount",
// "enabled", "color.a", "intensity", "material._Exposure") writes that value on the
// first such component of its target object while the clip plays.
//
// Fields described for the scene files are animatable by name: floats and ints
// take the value, bools are on above 0.5, colours take a channel (".r", ".g", ".b",
// ".a"). "enabled" is the component's enabled flag. Other modules add properties
// that are not plain fields (a renderer's material) with RegisterPropertyResolver.
#include <functional>
#include <string>
#include <string_view>

namespace host {

class Component;
class GameObject;

/// Writes one sampled value; holds no allocation of its own once made.
using PropertyWriter = std::function<void(float)>;

/// Fills `out` for `property` of `c` when the resolver knows it; false otherwise.
using PropertyResolver = bool (*)(Component& c, std::string_view property, PropertyWriter& out);
void RegisterPropertyResolver(PropertyResolver r);

/// The writer for `property` of the first component of class `componentClass` (or
/// derived from it) on `go`; false with `error` saying what is missing.
bool BindComponentProperty(GameObject& go, std::string_view componentClass,
                           std::string_view property, PropertyWriter& out, std::string& error);

/// True when `c` is of the registered class `name` or derives from it.
bool IsComponentOfClass(const Component& c, std::string_view name);

}  // namespace host
