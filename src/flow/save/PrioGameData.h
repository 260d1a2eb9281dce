#pragma once
// The small save file (DunGameInfo.dat): where to continue and the player's settings.
#include <cstdint>
#include <optional>
#include <string>

#include "flow/save/StoryStates.h"
#include "host/storage/nrbf/Description.h"

class PrioGameData {
public:
    int32_t currentLevel = 0;
    std::optional<std::string> currentPart;  // nullopt: no part saved (a null string)
    bool virtualReality = false;
    bool controllerSupport = false;
    StoryStates storyToLoad = StoryStates::ForestKey;
    int32_t keysToKill = 0;
    bool hasKeySave = false;

    bool operator==(const PrioGameData&) const = default;

    static const host::nrbf::ClassDesc& NrbfClass();
};
