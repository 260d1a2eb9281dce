#pragma once
// The engine's list of what can be drawn and what lights it, kept up to date by
// the components as they are enabled and disabled (so a frame walks dense lists,
// not every object), and the active scene's render settings.
#include <vector>

#include "host/core/Service.h"
#include "host/render/RenderSettings.h"

namespace host {

class Light;
class MeshRenderer;

struct RenderWorld : Service {
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
    RenderSettingsData settings;

    /// A scene without render settings of its own gets the defaults.
    void OnSceneUnloading() override { settings = {}; }

    /// The engine's render world, or null without an engine.
    static RenderWorld* Get();

    /// Swap-removal: `slot` is the item's index, kept in the item.
    template <class T>
    static void Add(std::vector<T*>& list, T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, int& slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= list.size()) return;
        T* last = list.back();
        list[slot] = last;
        SlotOf(last) = slot;
        list.pop_back();
        slot = -1;
    }

private:
    template <class T>
    static int& SlotOf(T* item) {
        return item->slot_;
    }
};

}  // namespace host
