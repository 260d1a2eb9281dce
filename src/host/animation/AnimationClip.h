#pragma once
// A keyframed clip: curves on transform properties of an object or of its
// children, and events that call messages by name at given times. Clips are
// content (JSON files under content/, see docs/animation-audio.md) loaded through
// the asset cache under the class name "AnimationClip".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Asset.h"
#include "host/core/ComponentType.h"
#include "host/math/AnimationCurve.h"

namespace host {

/// What happens at the end of a clip. Default defers to the player's mode and
/// behaves as Once; Clamp is another name of Once.
enum class AnimationWrapMode : int32_t {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8
};

/// The animatable properties. Vector properties are split into one curve per axis.
enum class ClipProperty : int32_t {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,  ///< degrees, composed Z-X-Y as Transform does
    LocalEulerY,
    LocalEulerZ,
    LocalRotationX,  ///< quaternion components, normalised when applied
    LocalRotationY,
    LocalRotationZ,
    LocalRotationW,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,             ///< the target object's active flag: on while the value is above 0.5
    ComponentProperty,  ///< a property of a component (see PropertyBinding.h)
};

/// Property name as written in clip files ("localPosition.x"); null-free lookup both ways.
const char* ClipPropertyName(ClipProperty p);
bool ParseClipProperty(std::string_view name, ClipProperty& out);

struct ClipCurve {
    std::string path;  ///< child path from the animated object, "" for the object itself
    ClipProperty property = ClipProperty::LocalPositionX;
    AnimationCurve curve;
    /// For ComponentProperty: the component class and its property ("Image", "fillAmount").
    std::string component;
    std::string componentProperty;
};

struct AnimationEvent {
    float time = 0;       ///< seconds from the clip start, 0..length
    std::string message;  ///< message called on every component of the animated object
    MessageArg argument;  ///< none, bool, int, float or string
};

class AnimationClip : public Asset {
public:
    /// Seconds; 0 for a clip that only holds a pose or events.
    float length() const { return length_; }
    AnimationWrapMode wrapMode() const { return wrapMode_; }
    const std::vector<ClipCurve>& curves() const { return curves_; }
    /// Sorted by time (events at the same time keep their file order).
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Building (loaders and tests).
    void SetLength(float s) { length_ = s < 0 ? 0 : s; }
    void SetWrapMode(AnimationWrapMode m) { wrapMode_ = m; }
    void AddCurve(std::string path, ClipProperty property, AnimationCurve curve);
    /// A curve on `property` of the first `component` of the object at `path`.
    void AddPropertyCurve(std::string path, std::string component, std::string property,
                          AnimationCurve curve);
    /// Inserts the event in time order; times are clamped to 0..length.
    void AddEvent(AnimationEvent e);

    /// A clip made by code, registered in the asset cache under `path` and named `name`.
    static AnimationClip* Create(std::string_view path, std::string name, float length);

private:
    float length_ = 0;
    AnimationWrapMode wrapMode_ = AnimationWrapMode::Default;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

/// Parses a clip file; null with `error` ("clips/x.json: /curves/0/keys: ...") on failure.
std::unique_ptr<AnimationClip> LoadAnimationClip(const std::string& fullPath, std::string& error);

/// Installs the loaders of the animation module in the asset cache (idempotent;
/// also done at static initialisation).
void RegisterAnimationAssetLoaders();

/// Wrap mode by name as in content files: "default", "once", "clamp", "loop",
/// "pingPong", "clampForever" (case and '-'/'_' ignored).
bool ParseWrapMode(std::string_view name, AnimationWrapMode& out);

}  // namespace host
