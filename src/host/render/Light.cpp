/*
 * Keeps each light in the RenderWorld's list while it is enabled, with slot_ handed to both Add
 * and Remove, and gives scene files names for its fields.
 */
#include "host/render/Light.h"

#include "host/render/RenderWorld.h"

HOST_COMPONENT_DESCRIBED(host::Light);

namespace host {

HOST_ENUM(LightType, {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
HOST_ENUM(LightShadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});

void Light::Describe(reflect::TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::type);  // "type" names the component class in scene files
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
}

void Light::OnEnable() {
    if (RenderWorld* w = RenderWorld::Get()) RenderWorld::Add(w->lights, this, slot_);
}

void Light::OnDisable() {
    if (RenderWorld* w = RenderWorld::Get()) RenderWorld::Remove(w->lights, slot_);
}

// Hands out the live list, not a copy, so don't enable or disable lights while looping over it.
// Without a RenderWorld it is an empty list.
const std::vector<Light*>& Light::All() {
    static const std::vector<Light*> kNone;
    RenderWorld* w = RenderWorld::Get();
    return w ? w->lights : kNone;
}

}  // namespace host
