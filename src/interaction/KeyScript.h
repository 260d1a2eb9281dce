#pragma once
// The key record of every interaction: its key requirement, the story step it may
// trigger, and the interactions it resets or remote-uses when it opens. Chains of
// doors, drawers and switches are built from the two lists; triggers reuse them.
#include <cstdint>
#include <vector>

class Interaction;

/// The key requirement of an interaction.
enum class KeyState : int32_t {
    None = 0,        ///< no key needed
    NeedKey = 1,     ///< a use takes the carried key (then None)
    GivesKey = 2,    ///< a successful use gives a key (then None)
    RemoteUsed = 3,  ///< only remote use drives it
};

class KeyScript {
public:
    KeyState keyState = KeyState::None;
    std::vector<Interaction*> resetInteraction;   ///< reset when this record opens
    std::vector<Interaction*> remoteInteraction;  ///< remote-used when this record opens
    bool resetOnlyWithKey = false;      ///< the reset list fires only when a needed key is used
    bool remoteOnlyWithKey = false;     ///< the same for the remote list (and remote uses sound)
    float delayReset = 0;               ///< seconds, passed to each ResetInteraction
    float delayRemote = 0;              ///< seconds, passed to each RemoteUse
    bool activatesNewStateAdd = false;  ///< opening advances the level's story
    float delayedKey = 0;               ///< GivesKey: seconds before the key arrives

    /// The key check of a player use, run every frame the player looks at a usable
    /// interaction. True when the use may go ahead (a needed key is taken then). The
    /// unrestricted lists fire on every check, also a refused one.
    bool OpenMe();
    /// A restored interaction: no list fires again, no key, no story step.
    void OnLoadCall();
    /// The bound actions of remote-use and reset triggers; both return true.
    bool RemoteFromTrigger();
    bool ResetFromTrigger();

private:
    void Reset();
    void Remote();
};
