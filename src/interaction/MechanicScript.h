#pragma once
// The records of the mansion's mechanical puzzles, embedded in interactions: a
// mechanism (MechanicScript) and the group of mechanisms that opens something
// (ActivatedByMechanic). This form carries the data, the start-up links and the
// checks that a use asks; the mechanism's steps come with the puzzles.
#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace host
class Interaction;
class ActivatedByMechanic;

class MechanicScript {
public:
    bool countEnigma = false;               ///< solved by a running count instead of a position
    int32_t solvedAtAnim = 0;               ///< the solving position (or count)
    std::vector<bool> countAnims;           ///< count puzzles: +1 (true) or -1 per forward step
    int32_t countAnimInt = 0;               ///< count puzzles: the running count
    host::Animation* anim = nullptr;        ///< set at start: the mechanism's clips
    host::AudioSource* audio = nullptr;     ///< set at start: the object's audio source
    host::AudioClip* audioClip = nullptr;   ///< step sound
    bool mechanicSolved = false;            ///< the puzzle stands at its solution now
    std::vector<std::string> myAnimations;  ///< step clip names, filled at start
    ActivatedByMechanic* mechanicToSolved = nullptr;  ///< the group, set by the group
    host::AudioClip* resetAudio = nullptr;            ///< sound of a reset

    int32_t CurrAnim() const { return currAnim; }
    /// Collects the names of the mechanism's clips, in the component's order.
    void MechStart();
    /// The bound action of a mechanic: never succeeds, so a use enters the mechanic mode.
    bool MyMechanic() { return false; }
    /// Back to the start position: plays "Reset" and clears the count.
    void ResetMech();

private:
    int32_t currAnim = 0;
};

class ActivatedByMechanic {
public:
    std::vector<Interaction*> relatedMechanics;  ///< the mechanics of this group
    bool disappearMechsAfterDone = false;
    std::vector<MechanicScript*> realMechs;  ///< their records, collected at start
    host::Animation* anim = nullptr;         ///< set at start: the activation's animation
    bool autoActivate = false;
    float autoAcDely = 0;
    host::GameObject* specialEffect = nullptr;
    Interaction* myInteractDad = nullptr;  ///< set at start: the interaction holding this record
    bool mDone = false;                    ///< the group has been solved

    /// Links the group's mechanics to this record.
    void ActiveMechStart();
    /// The bound action of the activation: true once every mechanic is solved.
    bool MechValid();
    /// Every mechanic of the group is solved (no side effects).
    bool AdMechValid() const;
};
