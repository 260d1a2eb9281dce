#pragma once
// A save point on an interaction object: the first remote use of the interaction
// saves the game under `saveDataName`, unless the game already stands at that part.
#include <string>

#include "host/core/Component.h"
#include "host/reflect/Describe.h"

class OnRemoteUse : public host::Component {
public:
    std::string saveDataName;  ///< chapter-part name; empty disables the save point

    static void Describe(host::reflect::TypeBuilder<OnRemoteUse>& t);
    /// Called by the interaction's remote use: saves at most once per level load.
    void OnRemote();
    bool hasSaved() const { return !saveMe; }

private:
    bool saveMe = true;
};
