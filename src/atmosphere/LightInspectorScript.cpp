/*
 * Switches a set of scene objects between two arrangements with one flag. False shows the lights,
 * the turn-offs and the drawing; true shows the afterlights instead. Three objects also move
 * between the two positions stored in their own LightMapingScript. Unset references are skipped.
 */
#include "atmosphere/LightInspectorScript.h"

#include "atmosphere/LightMapingScript.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/render/MeshRenderer.h"

HOST_COMPONENT(LightInspectorScript) {
    t.Field("m_Lights", &LightInspectorScript::m_Lights);
    t.Field("m_Afterlights", &LightInspectorScript::m_Afterlights);
    t.Field("m_TurnOffs", &LightInspectorScript::m_TurnOffs);
    t.Field("m_5Drawing", &LightInspectorScript::m_5Drawing);
    t.Field("m_Chair", &LightInspectorScript::m_Chair);
    t.Field("m_Bare", &LightInspectorScript::m_Bare);
    t.Message("LightMapRdy", &LightInspectorScript::LightMapRdy);
    t.Message("ReleaseRdy", &LightInspectorScript::ReleaseRdy);
}

void LightInspectorScript::LightmapPrepare(bool _releaseABLE) {
    const bool r = _releaseABLE;
    if (m_Lights) m_Lights->SetActive(!r);
    if (m_Afterlights) m_Afterlights->SetActive(r);
    for (host::GameObject* g : m_TurnOffs)
        if (g) g->SetActive(!r);
    if (m_5Drawing) m_5Drawing->gameObject()->SetActive(!r);
    // The chair is active in both arrangements; only its position differs.
    if (m_Chair) m_Chair->gameObject()->SetActive(true);
    // Only the renderer is switched here, so the object itself keeps its active state.
    if (m_Bare)
        if (auto* mr = m_Bare->gameObject()->GetComponentInChildren<host::MeshRenderer>(true))
            mr->SetEnabled(!r);
    // Positions are set outright, so repeating a call with the same flag changes nothing further.
    for (LightMapingScript* s : {m_5Drawing, m_Chair, m_Bare})
        if (s) s->transform()->SetPosition(r ? s->transParam : s->lightParams);
}
