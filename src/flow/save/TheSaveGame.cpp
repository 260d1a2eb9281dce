/*
 * Maps the iActs and trigs lists to NRBF under the class name TheSaveGame, using ObjSave's
 * description for their entries.
 */
#include "flow/save/TheSaveGame.h"

const host::nrbf::ClassDesc& TheSaveGame::NrbfClass() {
    static const auto desc = host::nrbf::ClassBuilder<TheSaveGame>("TheSaveGame")
                                 .List("iActs", &TheSaveGame::iActs, ObjSave::NrbfClass())
                                 .List("trigs", &TheSaveGame::trigs, ObjSave::NrbfClass())
                                 .Build();
    return desc;
}
