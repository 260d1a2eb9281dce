/*
 * Finds the current engine's render world; without an engine, settings live in one static object,
 * so references stay valid.
 */
#include "host/render/RenderWorld.h"

#include "host/core/Engine.h"

namespace host {

RenderWorld* RenderWorld::Get() {
    return Engine::HasCurrent() ? &Engine::Current().GetService<RenderWorld>() : nullptr;
}

RenderSettingsData& RenderSettings::Current() {
    if (RenderWorld* w = RenderWorld::Get()) return w->settings;
    static RenderSettingsData fallback;
    return fallback;
}

}  // namespace host
