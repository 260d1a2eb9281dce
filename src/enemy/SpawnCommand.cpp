// Name tables of the enemy's enumerations, for scene files and log texts.
#include "enemy/SpawnCommand.h"

#include "enemy/SpawnMode.h"
#include "enemy/VoziruvBehave.h"
#include "host/reflect/TypeInfo.h"

// The numbers must match the enumeration. Values without an entry, such as 7, have no name, and
// the search handler then logs the bare number.
HOST_ENUM(SpawnCommand, {{"None", -1},
                         {"RandomSelf", 0},
                         {"RandomCloserPlayer", 1},
                         {"RandomPlayerOut", 2},
                         {"RandomPlayerIn", 3},
                         {"DirectAggressiv", 4},
                         {"Follow", 10},
                         {"Forced", 11}});

// Also has to follow its enumeration number for number.
HOST_ENUM(SpawnMode, {{"None", 0},
                      {"OnSphere", 1},
                      {"OnSphereCloser", 2},
                      {"InsideSphere", 3},
                      {"Follow", 4},
                      {"AggressivFront", 5},
                      {"AggressivSide", 6}});

// These values enter the command draw as value / 200 + 1: None gives 0.95, IsNear 1.02, IsInSight
// 1.07 and ForcedPos 1.1.
HOST_ENUM(VoziruvBehave, {{"None", -10}, {"IsNear", 4}, {"IsInSight", 14}, {"ForcedPos", 20}});
