#pragma once
// The records of the mansion's mechanical puzzles, embedded in interactions: a
// mechanism (MechanicScript) and the group of mechanisms that opens something
// (ActivatedByMechanic).
//
// A mechanism's clip player holds one clip per step: the clip named by entry k of
// myAnimations turns it from position k to k + 1, played backwards from k + 1 to
// k; positions wrap around. A position puzzle is solved while it stands at
// solvedAtAnim; a count puzzle when the +1/-1 marks of the forward steps since its
// last reset add up to solvedAtAnim (walking past its last position resets it,
// through its clip "Reset"). When the last mechanism of a group reaches its
// solution, the group marks them all done and opens its object at once
// (autoActivate) or plays the solved jingle, after which using the object succeeds.
#include <cstdint>
#include <string>
#include <vector>

#include "host/reflect/ListBool.h"
#include "interaction/MyActions.h"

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
    bool countEnigma = false;                ///< solved by a running count instead of a position
    int32_t solvedAtAnim = 0;                ///< the solving position (or count)
    std::vector<host::ListBool> countAnims;  ///< count puzzles: +1 (true) or -1 per forward step
    int32_t countAnimInt = 0;                ///< count puzzles: the running count
    host::Animation* anim = nullptr;         ///< set at start: the mechanism's clips
    host::AudioSource* audio = nullptr;      ///< set at start: the object's audio source
    host::AudioClip* audioClip = nullptr;    ///< step sound
    bool mechanicSolved = false;             ///< the puzzle stands at its solution now
    std::vector<std::string> myAnimations;   ///< step clip names, filled at start
    ActivatedByMechanic* mechanicToSolved = nullptr;  ///< the group, set by the group
    host::AudioClip* resetAudio = nullptr;            ///< sound of a reset

    int32_t CurrAnim() const { return currAnim; }
    /// Moves the position by `_value` steps (it does not set it): wrapping, a count
    /// puzzle resets when it passes its last position; then the solution is checked
    /// and a solved mechanism tells its group.
    void SetCurrAnim(int32_t _value);
    /// Collects the names of the mechanism's clips, in the component's order.
    void MechStart();
    /// The bound action of a mechanic: never succeeds, so a use enters the mechanic mode.
    bool MyMechanic() { return false; }
    /// One step, RollLeft backward and RollRight forward; dropped while a step plays.
    void DoMechanic(MyActions _action);
    /// Back to the start position: plays "Reset" and clears the count.
    void ResetMech();

private:
    void PlayNextClip(bool _reverse);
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
    /// A mechanic of the group reached its solution: when all are solved, the group is
    /// done, its mechanics become done plain objects (registered for saving), and the
    /// activation opens itself or the solved jingle plays.
    void TestIfMechanicIsSolved();
};
