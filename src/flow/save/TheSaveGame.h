#pragma once
// The large save file (DunSaveGame.dat): the state of every interactable and trigger.
// Files from elsewhere may hold null lists or null entries; a null list reads as an
// empty one and null entries are skipped, since every entry carries its own index.
#include <vector>

#include "flow/save/ObjSave.h"
#include "host/storage/nrbf/Description.h"

class TheSaveGame {
public:
    std::vector<ObjSave> iActs;
    std::vector<ObjSave> trigs;

    bool operator==(const TheSaveGame&) const = default;

    static const host::nrbf::ClassDesc& NrbfClass();
};
