#pragma once
// The saved state of one interactable or trigger, found again by its index.
#include <cstdint>

#include "host/storage/nrbf/Description.h"

class ObjSave {
public:
    int32_t index = 0;
    bool isDone = false;
    bool isActive = false;

    ObjSave() = default;
    ObjSave(int32_t _index, bool _isDone, bool _isActive)
        : index(_index), isDone(_isDone), isActive(_isActive) {}

    bool operator==(const ObjSave&) const = default;

    static const host::nrbf::ClassDesc& NrbfClass();
};
