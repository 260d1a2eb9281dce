/*
 * Moves its object once in Awake, as chosen by type, and can hide it later in Start. The target is
 * either the transform of a placeholder, which is then destroyed, or the stored vector transParam.
 * The lightParams vector is only registered as a field here; neither method reads it.
 */
#include "atmosphere/LightMapingScript.h"

#include "host/core/GameObject.h"
#include "host/core/Object.h"
#include "host/reflect/TypeInfo.h"

HOST_ENUM(LightMapChangeType, {{"Replace", 0},
                               {"SpezificPos", 1},
                               {"SpezificPosAndDesOther", 2},
                               {"SpezificRot", 3},
                               {"None", 4}});

HOST_COMPONENT(LightMapingScript) {
    t.Field("changeType", &LightMapingScript::type);  // "type" names the component class
    t.Field("transmogging", &LightMapingScript::transmogging);
    t.Field("transParam", &LightMapingScript::transParam);
    t.Field("invisibleAtStart", &LightMapingScript::invisibleAtStart);
    t.Field("local", &LightMapingScript::local);
    t.Field("lightParams", &LightMapingScript::lightParams);
}

void LightMapingScript::Awake() {
    host::Transform* self = transform();
    switch (type) {
        case LightMapChangeType::Replace:
            // Without a placeholder there is nothing to copy, so the object stays where it stands.
            if (!transmogging) return;
            // The parent comes first, because the sibling index counts places under the new
            // parent.
            self->SetParent(transmogging->parent());
            self->SetPosition(transmogging->position());
            self->SetSiblingIndex(transmogging->GetSiblingIndex());
            // Destroyed last, since the lines above still read its parent, position and index.
            host::Object::Destroy(transmogging->gameObject());
            break;
        // Ignores the local flag, which only the next case reads.
        case LightMapChangeType::SpezificPos: self->SetLocalPosition(transParam); break;
        case LightMapChangeType::SpezificPosAndDesOther:
            if (local)
                self->SetLocalPosition(transParam);
            else
                self->SetPosition(transParam);
            if (transmogging) host::Object::Destroy(transmogging->gameObject());
            break;
        case LightMapChangeType::SpezificRot: self->SetLocalEulerAngles(transParam); break;
        case LightMapChangeType::None: break;
    }
}

void LightMapingScript::Start() {
    if (!invisibleAtStart) return;
    gameObject()->SetActive(false);
    // Cleared after use, so a further call of Start leaves the object visible.
    invisibleAtStart = false;
}
