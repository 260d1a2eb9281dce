#pragma once
// Shows the localization table's text of a term key in the Text on the same
// object, and follows a change of language.
#include <string>

#include "host/core/Component.h"

class LocalizedText : public host::Component {
public:
    std::string term;  ///< the term key ("Menu/NewGame")

    void OnEnable();
    void Update();

private:
    void Show();
    int shownRevision = -1;
};
