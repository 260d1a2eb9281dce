/*
 * Ties ObjSave's fields to the member names and types used in the save file; renaming a string
 * changes the format.
 */
#include "flow/save/ObjSave.h"

const host::nrbf::ClassDesc& ObjSave::NrbfClass() {
    static const auto desc = host::nrbf::ClassBuilder<ObjSave>("ObjSave")
                                 .Int32("index", &ObjSave::index)
                                 .Bool("isDone", &ObjSave::isDone)
                                 .Bool("isActive", &ObjSave::isActive)
                                 .Build();
    return desc;
}
