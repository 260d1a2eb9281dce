#pragma once
// The interactions a trigger remote-uses or resets, with their delays. The field
// names are those of the interaction's key record, which takes this place once
// interactions carry one; until then the targets are reached through their
// messages "RemoteUse" and "ResetInteraction" (a float delay each).
#include <vector>

class Interaction;

struct RemoteLinks {
    std::vector<Interaction*> resetInteraction;   ///< reset when the trigger fires (ResetUse)
    std::vector<Interaction*> remoteInteraction;  ///< remote-used when it fires (RemoteUse)
    float delayReset = 0;                         ///< seconds, passed to each reset
    float delayRemote = 0;                        ///< seconds, passed to each remote use

    /// Remote-uses every listed interaction, in list order; true always.
    bool RemoteFromTrigger();
    /// Resets every listed interaction, in list order; true always.
    bool ResetFromTrigger();
};
