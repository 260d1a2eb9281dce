// Whether a chapter can be played through: a walk over its uses in an order the
// game allows. From the player's start, a use counts once the player can walk to
// it on the navigation mesh, its object is switched on and the story has reached
// its state; a use then applies what the game applies (story steps, the one key
// the player carries, remote uses of other interactions, objects switched on,
// doors whose obstacle opens) and the walk goes on until nothing more can be done.
// What is left names why; puzzles are checked by turning their mechanisms.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/lint/LintModel.h"
#include "flow/GameHandler.h"
#include "flow/OnDisableSave.h"
#include "flow/save/StoryStates.h"
#include "host/core/Transform.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshObstacle.h"
#include "interaction/Interaction.h"
#include "interaction/OnRemoteUse.h"
#include "player/PlayerController.h"
#include "triggers/TriggerScript.h"

namespace lint {

namespace {

// A value without a name is shown as its number.
std::string StoryText(StoryStates s) {
    if (auto n = StoryStatesName(s)) return std::string(*n);
    return std::to_string(static_cast<int32_t>(s));
}

/// Whether turning the mechanism can bring it to its solution, as MechanicScript turns it.
bool Solvable(const MechanicScript& m) {
    const int n = static_cast<int>(m.myAnimations.size());
    if (n == 0) return false;
    // Bounds the count in both directions, which keeps the set of states finite and lets the
    // search end. For a solution of 2 and 3 clips, counts from -6 to 6 are followed.
    const int limit = std::abs(m.solvedAtAnim) + n + 1;
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> todo{{0, 0}};
    while (!todo.empty()) {
        auto [pos, count] = todo.back();
        todo.pop_back();
        if (!seen.insert({pos, count}).second) continue;
        // Forward: the step's mark counts, passing the last position resets a count puzzle.
        int fpos = pos + 1, fcount = count;
        // A marked step adds one, an unmarked one or one beyond the end of countAnims takes one
        // away. With the first step marked and a solution of 2, the search can go forward to (1,
        // 1), back to (0, 1) and forward to (1, 2), which solves it.
        if (m.countEnigma)
            fcount += pos < static_cast<int>(m.countAnims.size()) && m.countAnims[pos] ? 1 : -1;
        if (fpos >= n) {
            if (m.countEnigma) fcount = 0;
            fpos = 0;
        }
        // A step back wraps from 0 to the last position and leaves the count as it is, unlike a
        // step forward over the end.
        int bpos = pos - 1 < 0 ? n - 1 : pos - 1;
        for (auto [p, c] : {std::pair{fpos, fcount}, std::pair{bpos, count}}) {
            if ((m.countEnigma ? c : p) == m.solvedAtAnim) return true;
            // Stepping back and forth again pumps the count; far past the solution
            // it need not go.
            if (std::abs(c) <= limit) todo.push_back({p, c});
        }
    }
    return false;
}

// Plays the chapter on its own copy of the use states, then reports what stayed undone. Since it
// picks uses greedily and does not go back on a choice, the order in Step decides what it finds.
class Walk {
public:
    Walk(const SceneModel& s, Findings& f, const std::vector<Objective>& o)
        : scene(s), out(f), objectives(o) {}

    void Run() {
        uses = ComponentsOf<Interaction>(scene);
        triggers = ComponentsOf<TriggerScript>(scene);
        // These two read the scene's data without walking, so they come before the returns for
        // scenes without interactions or a player.
        CheckPuzzles();
        CheckLibraries();
        if (uses.empty()) return;
        auto players = ComponentsOf<PlayerController>(scene);
        if (players.empty()) {
            out.At(scene.file, "/objects",
                   "interactions but no player (PlayerController) to use them");
            return;
        }
        // Reachability is measured from this point throughout, not from the last use; a door
        // opened on the way simply makes longer paths complete.
        start = players.front().second->transform()->position();
        auto handlers = ComponentsOf<GameHandler>(scene);
        story = handlers.empty() ? StoryStates::ForestKey : handlers.front().second->storyState;
        // Seeded from the loaded values, so an interaction that starts as done is neither used nor
        // reported. Use changes these copies and leaves the interaction's own fields alone.
        for (auto& [o, ia] : uses) {
            done[ia] = ia->interactDone;
            key[ia] = ia->keyValue.keyState;
            storyFlag[ia] = ia->keyValue.activatesNewStateAdd;
        }
        // Each step that returns true adds to fired, solved or done, and nothing is taken out of
        // them, so the loop ends.
        while (Step()) {
        }
        Report();
        CheckHidden();
        CheckObjectives();
    }

private:
    // Every ancestor has to be on as well: switching on a child does not help while its parent is
    // off. Objects that the walk switched on are held in switchedOn and stay as they were in the
    // scene.
    bool Active(const host::GameObject* go) const {
        for (const host::Transform* t = go->transform(); t; t = t->parent()) {
            const host::GameObject* g = t->gameObject();
            if (!g->activeSelf() && !switchedOn.count(g)) return false;
        }
        return true;
    }
    bool Reachable(const host::Component* c, float radius) const {
        return Reachable(c->transform()->position(), radius);
    }
    // First finds a mesh point within `radius`, then wants a complete path to it. A partial path,
    // which stops short of the goal, does not count.
    bool Reachable(host::Vector3 at, float radius) const {
        host::NavMeshHit hit;
        if (!host::NavMesh::SamplePosition(at, hit, radius)) return false;
        host::NavMeshPath path;
        return host::NavMesh::CalculatePath(start, hit.position, host::NavMesh::AllAreas, path) &&
               path.status == host::NavMeshPathStatus::PathComplete;
    }
    bool StoryAllows(StoryStates at) const {
        // None sets no condition. Other states compare by their numeric value, so the order of the
        // enumeration is the order of the story.
        return at == StoryStates::None || static_cast<int32_t>(story) >= static_cast<int32_t>(at);
    }
    // None is stepped to PreForest by name instead of by adding one, and End is kept, so the value
    // cannot run past the last state.
    void NextStory() {
        if (story == StoryStates::End) return;
        story = story == StoryStates::None
                    ? StoryStates::PreForest
                    : static_cast<StoryStates>(static_cast<int32_t>(story) + 1);
    }
    bool CanWalkTo(Interaction* ia) const {
        // The radius has a lower limit of 0.5 to find the mesh: an interactRadius of 0.2 searches
        // 0.5 units, one of 2 searches 2.
        return Active(ia->gameObject()) && StoryAllows(ia->activeAtStoryState) &&
               Reachable(ia, std::max(ia->interactRadius, 0.5f));
    }

    /// What a successful use (or remote use) brings about.
    void Opened(Interaction* ia) {
        done[ia] = true;
        if (ia->activateObject) switchedOn.insert(ia->activateObject);
        if (ia->activateProjector) switchedOn.insert(ia->activateProjector);
        // This changes the live scene: the obstacle is switched off so that later path queries
        // lead through the opening, and the walk does not switch it on again. Checks that run
        // afterwards see the mesh with these doors open.
        if (ia->isDoor || ia->destroyColAfterUse)
            if (auto* obstacle = ia->GetComponent<host::NavMeshObstacle>())
                obstacle->SetEnabled(false);
        if (ia->goToNextScene) exitReached = true;
    }
    // Opens the listed interactions without following their own lists in turn. Empty entries and
    // those already done are skipped. A list marked remoteOnlyWithKey opens just when `withKey` is
    // true.
    void Lists(const KeyScript& k, bool withKey) {
        if (!k.remoteOnlyWithKey || withKey)
            for (Interaction* r : k.remoteInteraction)
                if (r && !done[r]) Opened(r);
    }
    void Use(Interaction* ia) {
        KeyState& ks = key[ia];
        // Kept before the state is overwritten below, since Lists still has to know whether a key
        // was spent.
        const bool withKey = ks == KeyState::NeedKey;
        // The flag moves the story for plain and for locked uses. A key giver moves it by exactly
        // one step, whatever its flag says.
        if (ks == KeyState::None && storyFlag[ia]) {
            NextStory();
            storyFlag[ia] = false;
        }
        if (withKey) {
            if (storyFlag[ia]) NextStory();
            // The key is a plain yes or no, so any lock takes it and it is gone after one use.
            hasKey = false;
        }
        if (ks == KeyState::GivesKey) {  // a key received is a story step
            hasKey = true;
            NextStory();
        }
        ks = KeyState::None;
        Lists(ia->keyValue, withKey);
        Opened(ia);
    }

    // Does one thing and returns, so the next call starts again with the triggers and sees what
    // has just become reachable. False means that nothing more can be done.
    bool Step() {
        for (auto& [o, tr] : triggers) {
            // A trigger counts as fired once its place can be reached, whatever its
            // chanceToTrigger; CheckHidden deals with chance.
            if (fired.count(tr) || !Active(tr->gameObject()) ||
                !StoryAllows(tr->activeAtStoryState) || !Reachable(tr, 2.0f))
                continue;
            fired.insert(tr);
            for (host::GameObject* g : tr->activateObjects)
                if (g) switchedOn.insert(g);
            // A remote trigger opens its list even if that is marked as needing a key, hence the
            // fixed true.
            if (tr->triggerEffect == TriggerEffect::RemoteUse) Lists(tr->remoteTrigger, true);
            return true;
        }
        for (auto& [o, ia] : uses) {
            if (ia->interactType != InteractionType::MechanicalActivation || solved.count(ia))
                continue;
            const auto& group = ia->mechanicActiv.relatedMechanics;
            // An empty group never counts as solved, and a missing member keeps the group closed.
            bool all = !group.empty();
            for (Interaction* m : group) all = all && m && CanWalkTo(m) && Solvable(m->mechanic);
            if (!all) continue;
            solved.insert(ia);
            // The mechanisms are marked done directly, not through Use, so solving them moves no
            // story and opens no lists.
            for (Interaction* m : group) done[m] = true;
            // With autoActivate the group's interaction is done at once, even if the player could
            // not walk to it. Otherwise it now passes the solved test below and waits for an
            // ordinary use.
            if (ia->mechanicActiv.autoActivate) Opened(ia);
            return true;
        }
        // Plain uses first, then a door for the key in hand, then a new key.
        for (int pass = 0; pass < 3; ++pass)
            for (auto& [o, ia] : uses) {
                if (done[ia] || key[ia] == KeyState::RemoteUsed ||
                    ia->interactType == InteractionType::Mechanic)
                    continue;
                if (ia->interactType == InteractionType::MechanicalActivation && !solved.count(ia))
                    continue;
                const KeyState k = key[ia];
                if (pass == 0 && (k == KeyState::NeedKey || k == KeyState::GivesKey)) continue;
                if (pass == 1 && (k != KeyState::NeedKey || !hasKey)) continue;
                if (pass == 2 && (k != KeyState::GivesKey || hasKey)) continue;
                if (!CanWalkTo(ia)) continue;
                Use(ia);
                return true;
            }
        return false;
    }

    // Run calls this after the walk has stopped, so the tests below see the final story, switches
    // and open doors.
    void Report() {
        for (auto& [o, ia] : uses) {
            // Only the game drives these: remote-used ones, and the scares' doors that wait
            // for the story's end.
            if (done[ia] || key[ia] == KeyState::RemoteUsed ||
                ia->activeAtStoryState == StoryStates::End)
                continue;
            const LintComponent& c = *scene.byComponent.at(ia);
            std::string why;
            // The tests run in the order in which a use is blocked, and the first that holds names
            // the cause. A locked door out of reach is thus reported as out of reach, not as
            // locked.
            if (!Active(ia->gameObject()))
                why = "is switched off, and no use or trigger that can happen switches it on";
            else if (!StoryAllows(ia->activeAtStoryState))
                why = "waits for story state " + StoryText(ia->activeAtStoryState) +
                      ", but the story gets no further than " + StoryText(story);
            else if (!Reachable(ia, std::max(ia->interactRadius, 0.5f)))
                why = "cannot be reached on the navigation mesh from the player's start";
            else if (key[ia] == KeyState::NeedKey)
                why = "is locked, and no key can be had before it";
            else if (ia->interactType == InteractionType::MechanicalActivation)
                why = "opens with a puzzle group that cannot be solved";
            else if (ia->interactType == InteractionType::Mechanic)
                why = "is a mechanism of no group that can be solved";
            else
                why = "cannot be used (a new key while one is carried)";
            out.AtField(scene, *o, c, "", "interaction '" + ia->gameObject()->name() + "' " + why);
        }
        bool hasExit = false;
        // One exit used is enough; a chapter without any exit gives no finding.
        for (auto& [o, ia] : uses) hasExit = hasExit || ia->goToNextScene;
        if (hasExit && !exitReached)
            out.At(scene.file, "/objects", "the chapter's exit cannot be reached");
    }

    // Uses whose loss would block the chapter or change what can be reached: keys, locks, story
    // steps, exits, doors and puzzles.
    static bool Needed(const Interaction* ia) {
        const KeyScript& k = ia->keyValue;
        return k.keyState == KeyState::NeedKey || k.keyState == KeyState::GivesKey ||
               k.activatesNewStateAdd || ia->goToNextScene || ia->isDoor ||
               ia->interactType == InteractionType::Mechanic ||
               ia->interactType == InteractionType::MechanicalActivation;
    }
    /// A needed interaction must not wait for a trigger to switch it on: a saved game
    /// restores a fired trigger as done without switching its objects on again, and a
    /// trigger may fire only by chance.
    void CheckHidden() {
        // Independent of the walk's result: the interaction is reported even if the walk fired the
        // trigger and used it.
        for (auto& [o, tr] : triggers) {
            const LintComponent& c = *scene.byComponent.at(tr);
            for (size_t i = 0; i < tr->activateObjects.size(); ++i) {
                host::GameObject* g = tr->activateObjects[i];
                if (!g) continue;
                for (Interaction* ia : g->GetComponentsInChildren<Interaction>(true))
                    if (Needed(ia))
                        out.AtField(
                            scene, *o, c, "activateObjects/" + std::to_string(i),
                            "needed interaction '" + ia->gameObject()->name() +
                                "' hides behind this trigger: a saved game brings the trigger "
                                "back as fired without switching it on" +
                                (tr->chanceToTrigger < 100 ? ", and it fires only by chance" : ""));
            }
        }
    }

    /// What the save file keeps of a chapter is what its level handler lists: in a chapter
    /// with a save point, a needed use left out is forgotten on Continue.
    void CheckLibraries() {
        auto handlers = ComponentsOf<GameHandler>(scene);
        // Without a level handler or a named save point there is no list to hold the uses against.
        if (handlers.empty() || !HasSavePoint()) return;
        auto [ho, handler] = handlers.front();
        const LintComponent& hc = *scene.byComponent.at(handler);
        std::set<const Interaction*> listed;
        for (size_t i = 0; i < handler->iActLib.size(); ++i)
            if (Interaction* ia = handler->iActLib[i]; ia && !listed.insert(ia).second)
                out.AtField(scene, *ho, hc, "iActLib/" + std::to_string(i),
                            "'" + ia->gameObject()->name() + "' is listed twice");
        for (auto& [o, ia] : uses)
            if (Needed(ia) && !listed.count(ia))
                out.AtField(scene, *o, *scene.byComponent.at(ia), "",
                            "needed interaction '" + ia->gameObject()->name() +
                                "' is not in the level handler's iActLib, so a saved game "
                                "forgets its use");
    }

    // Splits off the root's name and leaves the rest to the transform: for `Hall/Door/Knob` the
    // root is `Hall` and `Door/Knob` is searched below it. When the rest is not found, the next
    // root of the same name is tried, so a repeated root name does not hide the object.
    host::GameObject* Find(const std::string& path) const {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (auto& r : scene.roots) {
            if (!r->live || r->name != first) continue;
            if (slash == std::string::npos) return r->live;
            if (host::Transform* t = r->live->transform()->Find(path.substr(slash + 1)))
                return t->gameObject();
        }
        return nullptr;
    }
    /// Each step of the walkthrough names an object that the walk got to: a use done,
    /// a puzzle solved, a place to look at or walk into switched on and within reach.
    void CheckObjectives() {
        for (const Objective& ob : objectives) {
            host::GameObject* go = Find(ob.path);
            std::string what = ob.kind + " '" + ob.path + "'";
            if (!go) {
                out.At(ob.file, ob.where, what + " names no object of " + scene.file);
                continue;
            }
            auto* ia = go->GetComponent<Interaction>();
            if (ob.kind == "use" || ob.kind == "puzzle") {
                if (!ia)
                    out.At(ob.file, ob.where, what + " has no Interaction");
                else if (ob.kind == "puzzle" && ia->interactType != InteractionType::Mechanic)
                    out.At(ob.file, ob.where, what + " is not a mechanism");
                else if (!done[ia] && key[ia] != KeyState::RemoteUsed)
                    out.At(ob.file, ob.where, what + " cannot be got to (see " + scene.file + ")");
                continue;
            }
            // Judged on the state after the walk, with objects switched on and doors opened.
            // Looking at something works from further away, so it may lie up to 6 units from the
            // mesh instead of 2.
            if (!Active(go) ||
                !Reachable(go->transform()->position(), ob.kind == "look" ? 6.0f : 2.0f))
                out.At(ob.file, ob.where,
                       what + " is switched off or out of reach on the navigation mesh");
        }
    }

    bool HasSavePoint() const {
        for (auto& [o, s] : ComponentsOf<OnRemoteUse>(scene))
            if (!s->saveDataName.empty()) return true;
        for (auto& [o, s] : ComponentsOf<OnDisableSave>(scene))
            if (!s->saveDataName.empty()) return true;
        return false;
    }

    // Reports on the data alone, so an unsolvable mechanism is named even when the walk could not
    // have reached it. Report may then name the group as well, as a use that stayed undone.
    void CheckPuzzles() {
        for (auto& [o, ia] : uses) {
            if (ia->interactType != InteractionType::MechanicalActivation) continue;
            const LintComponent& c = *scene.byComponent.at(ia);
            const auto& group = ia->mechanicActiv.relatedMechanics;
            if (group.empty())
                out.AtField(scene, *o, c, "mechanicActiv/relatedMechanics",
                            "a puzzle group without mechanisms");
            for (size_t i = 0; i < group.size(); ++i) {
                Interaction* m = group[i];
                std::string field = "mechanicActiv/relatedMechanics/" + std::to_string(i);
                // A missing member has no mechanism to turn here; Step keeps its group closed.
                if (!m) continue;
                if (m->interactType != InteractionType::Mechanic)
                    out.AtField(scene, *o, c, field,
                                "'" + m->gameObject()->name() + "' is not a mechanism");
                else if (!Solvable(m->mechanic))
                    out.AtField(scene, *o, c, field,
                                "mechanism '" + m->gameObject()->name() +
                                    "' can never stand at its solution " +
                                    std::to_string(m->mechanic.solvedAtAnim));
            }
        }
    }

    const SceneModel& scene;
    Findings& out;
    const std::vector<Objective>& objectives;
    std::vector<std::pair<LintObject*, Interaction*>> uses;
    std::vector<std::pair<LintObject*, TriggerScript*>> triggers;
    host::Vector3 start{};
    StoryStates story = StoryStates::ForestKey;
    bool hasKey = false;
    bool exitReached = false;
    // `done` and `storyFlag` with `key` below are the walk's copies of the interactions' state,
    // filled in Run before the first step.
    std::map<Interaction*, bool> done, storyFlag;
    std::map<Interaction*, KeyState> key;
    std::set<const host::GameObject*> switchedOn;
    std::set<TriggerScript*> fired;
    std::set<Interaction*> solved;
};

}  // namespace

void CheckProgress(const SceneModel& scene, Findings& f, const std::vector<Objective>& objectives) {
    Walk(scene, f, objectives).Run();
}

}  // namespace lint
