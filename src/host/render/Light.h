#pragma once
// A light of the scene: a spot, a directional or a point light with a colour, an
// intensity, a range (metres; point and spot) and a spot angle (the full cone, in
// degrees). An object's light shines while the component is enabled and the object
// active, so a level switches light arrangements by switching plain objects.
// Spot lights with shadows cast them in the desktop renderer (the lantern).
#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/math/Color.h"
#include "host/reflect/TypeInfo.h"

namespace host {

/// The platform's values.
enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    static void Describe(reflect::TypeBuilder<Light>& t);

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;

    void OnEnable();
    void OnDisable();

    /// Every enabled light on an active object, in the order they were enabled.
    static const std::vector<Light*>& All();

private:
    friend struct RenderWorld;
    int slot_ = -1;
};

}  // namespace host
