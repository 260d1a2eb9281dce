/*
 * Turns a component class and a property name into a function that writes one float to that
 * property. BindComponentProperty picks the first live component of the class, then tries the
 * enabled flag, the registered resolvers and last the described fields. The writers it hands out
 * check first that the component still exists. The resolver list is walked during a bind, so a
 * resolver must not register another one.
 */
#include "host/animation/PropertyBinding.h"

#include <cstdint>
#include <vector>

#include "host/core/GameObject.h"
#include "host/math/Color.h"
#include "host/reflect/TypeInfo.h"

namespace host {

namespace {

// A local static is built on first use, so registration works from static initialisers of other
// files, whatever their order.
std::vector<PropertyResolver>& Resolvers() {
    static std::vector<PropertyResolver> r;
    return r;
}

bool ChannelOf(std::string_view s, int& channel) {
    if (s == "r")
        channel = 0;
    else if (s == "g")
        channel = 1;
    else if (s == "b")
        channel = 2;
    else if (s == "a")
        channel = 3;
    else
        return false;
    return true;
}

// A described field of the component's own class (base classes included).
bool ResolveField(Component& c, std::string_view property, PropertyWriter& out) {
    // The lookup uses the component's actual class, not the class name asked for, so a match
    // through a base class still reaches the derived fields.
    const reflect::ComponentInfo* info = reflect::Registry::Get().FindComponent(c.type().name);
    if (!info || !info->fields || !info->self) return false;
    std::string_view fieldName = property, channelName;
    if (size_t dot = property.find('.'); dot != std::string_view::npos) {
        fieldName = property.substr(0, dot);
        channelName = property.substr(dot + 1);
    }
    const reflect::FieldDesc* f = info->fields->FindField(fieldName);
    if (!f) return false;
    // The address is taken once here and captured raw by the writers below, which is why the
    // caller must guard them against the component's death.
    void* addr = f->address(info->self(&c));
    using reflect::FieldKind;
    switch (f->type.kind) {
        case FieldKind::Float:
            if (!channelName.empty()) return false;
            out = [addr](float v) { *static_cast<float*>(addr) = v; };
            return true;
        case FieldKind::Int:
            if (!channelName.empty()) return false;
            // The cast drops the fraction towards zero, so 2.9 is stored as 2 and -2.9 as -2.
            out = [addr](float v) { *static_cast<int32_t*>(addr) = static_cast<int32_t>(v); };
            return true;
        case FieldKind::Bool:
            if (!channelName.empty()) return false;
            out = [addr](float v) { *static_cast<bool*>(addr) = v > 0.5f; };
            return true;
        case FieldKind::Color: {
            int ch = 0;
            if (!ChannelOf(channelName, ch)) return false;
            out = [addr, ch](float v) {
                Color& col = *static_cast<Color*>(addr);
                (ch == 0 ? col.r : ch == 1 ? col.g : ch == 2 ? col.b : col.a) = v;
            };
            return true;
        }
        default: return false;
    }
}

}  // namespace

void RegisterPropertyResolver(PropertyResolver r) {
    for (PropertyResolver x : Resolvers())
        if (x == r) return;
    Resolvers().push_back(r);
}

bool IsComponentOfClass(const Component& c, std::string_view name) {
    for (const ComponentType* t = &c.type(); t; t = t->base)
        if (t->name == name) return true;
    return false;
}

bool BindComponentProperty(GameObject& go, std::string_view componentClass,
                           std::string_view property, PropertyWriter& out, std::string& error) {
    Component* c = nullptr;
    // Just the first match counts: if it lacks the property, the bind fails, even when a later
    // component of the class has it.
    for (const auto& comp : go.components())
        if (comp->isAlive() && IsComponentOfClass(*comp, componentClass)) {
            c = comp.get();
            break;
        }
    if (!c) {
        error = "has no " + std::string(componentClass);
        return false;
    }
    Ref<Component> ref(c);
    if (property == "enabled") {
        out = [ref](float v) {
            if (Component* x = ref.get(); x && x->enabled() != (v > 0.5f)) x->SetEnabled(v > 0.5f);
        };
        return true;
    }
    PropertyWriter inner;
    bool found = false;
    // Resolvers run in order of registration and the first to accept wins, ahead of a plain field
    // of the same name.
    for (PropertyResolver r : Resolvers())
        if ((found = r(*c, property, inner))) break;
    if (found) {
        // The component may be destroyed while the clip still plays.
        out = [ref, inner = std::move(inner)](float v) {
            if (ref.get()) inner(v);
        };
        return true;
    }
    if (ResolveField(*c, property, inner)) {
        // A plain field is written behind the component's back: tell it.
        out = [ref, inner = std::move(inner)](float v) {
            if (Component* x = ref.get()) {
                inner(v);
                // The hook runs after the write so that it sees the new value; it may be unset.
                if (auto validate = x->type().hooks.onValidate) validate(*x);
            }
        };
        return true;
    }
    error =
        std::string(componentClass) + " has no animatable property '" + std::string(property) + "'";
    return false;
}

}  // namespace host
