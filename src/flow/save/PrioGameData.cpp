/*
 * Describes PrioGameData for the save format, member by member. The story position goes through
 * the enumeration description from StoryStatesNrbf, so its type name and values are defined in one
 * place.
 */
#include "flow/save/PrioGameData.h"

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const host::nrbf::ClassDesc& PrioGameData::NrbfClass() {
    static const auto desc = host::nrbf::ClassBuilder<PrioGameData>("PrioGameData")
                                 .Int32("currentLevel", &PrioGameData::currentLevel)
                                 .String("currentPart", &PrioGameData::currentPart)
                                 .Bool("virtualReality", &PrioGameData::virtualReality)
                                 .Bool("controllerSupport", &PrioGameData::controllerSupport)
                                 .Enum("storyToLoad", &PrioGameData::storyToLoad, StoryStatesNrbf())
                                 .Int32("keysToKill", &PrioGameData::keysToKill)
                                 .Bool("hasKeySave", &PrioGameData::hasKeySave)
                                 .Build();
    return desc;
}
