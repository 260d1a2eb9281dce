#pragma once
#include <string>

#include "host/core/Component.h"
#include "host/reflect/Describe.h"

/// A save point: saves the game, once, when its object is switched off.
class OnDisableSave : public host::Component {
public:
    std::string saveDataName;

    static void Describe(host::reflect::TypeBuilder<OnDisableSave>& t);
    void OnDisable();

private:
    bool saveMe = true;
};
