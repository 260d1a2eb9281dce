// Clip curves on a renderer's material: "material._Exposure" (a float) or
// "material._Color.a" (a channel of a colour). They write the renderer's own copy
// of its material, so animating one lamp's glow leaves the others alone.
#include "host/animation/PropertyBinding.h"

#include <string>

#include "host/core/Object.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"

namespace host {

namespace {

bool ResolveMaterial(Component& c, std::string_view property, PropertyWriter& out) {
    auto* r = dynamic_cast<MeshRenderer*>(&c);
    constexpr std::string_view kPrefix = "material.";
    if (!r || property.substr(0, kPrefix.size()) != kPrefix || !r->sharedMaterial) return false;
    std::string name(property.substr(kPrefix.size()));
    int channel = -1;
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot + 2 == name.size()) {
        const char ch = name.back();
        channel = ch == 'r' ? 0 : ch == 'g' ? 1 : ch == 'b' ? 2 : ch == 'a' ? 3 : -1;
        if (channel < 0) return false;
        name.resize(dot);
    }
    Ref<MeshRenderer> ref(r);
    if (channel < 0) {
        out = [ref, name](float v) {
            if (MeshRenderer* x = ref.get()) x->material()->SetFloat(name, v);
        };
    } else {
        out = [ref, name, channel](float v) {
            MeshRenderer* x = ref.get();
            if (!x) return;
            Color col = x->material()->GetColor(name);
            (channel == 0 ? col.r : channel == 1 ? col.g : channel == 2 ? col.b : col.a) = v;
            x->material()->SetColor(name, col);
        };
    }
    return true;
}

[[maybe_unused]] const bool registered = (RegisterPropertyResolver(&ResolveMaterial), true);

}  // namespace

}  // namespace host
