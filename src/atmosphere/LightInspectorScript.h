#pragma once
// Switches a room between the arrangement its light maps are computed in and the one
// used in play: which lights and helper objects exist, and where a few pieces stand.
#include <vector>

#include "host/core/Component.h"

namespace host {
class GameObject;
}
class LightMapingScript;

class LightInspectorScript : public host::Component {
public:
    host::GameObject* m_Lights = nullptr;
    host::GameObject* m_Afterlights = nullptr;
    std::vector<host::GameObject*> m_TurnOffs;
    LightMapingScript* m_5Drawing = nullptr;
    LightMapingScript* m_Chair = nullptr;
    LightMapingScript* m_Bare = nullptr;

    /// The light-map arrangement.
    void LightMapRdy() { LightmapPrepare(false); }
    /// The play arrangement.
    void ReleaseRdy() { LightmapPrepare(true); }

private:
    void LightmapPrepare(bool _releaseABLE);
};
