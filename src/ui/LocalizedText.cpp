/*
 * Writes the translation of a term into the Text on the same object when enabled, and again when
 * the localization revision changes.
 */
#include "ui/LocalizedText.h"

#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Localization.h"
#include "host/ui/Text.h"

HOST_COMPONENT(LocalizedText) {
    t.Field("term", &LocalizedText::term);
}

void LocalizedText::OnEnable() {
    Show();
}

void LocalizedText::Update() {
    if (shownRevision != host::Localization::revision()) Show();
}

void LocalizedText::Show() {
    if (term.empty()) return;
    if (host::Text* text = GetComponent<host::Text>()) text->SetText(host::Localization::Get(term));
    // Recorded even without a Text, so Update does not retry each frame.
    shownRevision = host::Localization::revision();
}
