/*
 * Plays the game frame by frame by deciding what input to give it. BeforeStep notices a change of
 * scene, then passes the frame to the menu clicks, the intro skip or the current chapter step. A
 * chapter step leaves its wishes in move_, look_ and roll_, and Feed turns them into input as the
 * last act of the frame. NextStep and BeginStep move through the walkthrough, while SceneChanged
 * checks that a chapter was left at the right point. Trouble in a step usually goes to reason_ and
 * is retried until the time-out; a set failure_ ends the play.
 */
#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "app/AutoplayerWorld.h"
#include "app/Trace.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/input/InputFeed.h"
#include "host/physics/Collider.h"
#include "host/ui/UiService.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "player/PlayerHealth.h"
#include "triggers/TriggerScript.h"

using host::Vector3;

using namespace autoplay;

namespace {

constexpr int kFirstChapter = 3;  // build index of the first chapter scene
constexpr double kSettle = 10;    // seconds to wait for a use to let the player go

/// The object at `path` from a root of the active scene, also while it is switched off.
host::GameObject* FindAny(const std::string& path) {
    const size_t slash = path.find('/');
    // "A/B/C" gives the root "A" and leaves "B/C" for Find; without a slash, npos makes the whole
    // path the root's name.
    const std::string root = path.substr(0, slash);
    for (host::GameObject* go : host::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (go->name() != root) continue;
        if (slash == std::string::npos) return go;
        // Several roots may share a name, so a miss here goes on to the next one instead of giving
        // up.
        if (host::Transform* t = go->transform()->Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

}  // namespace

// The walkthrough is held by reference and must outlive the bot, as chapter_ and the menu clicks
// are read from it throughout.
Autoplayer::Autoplayer(const Walkthrough& walk, Start start) : walk_(walk), start_(start) {
    interactConnection_ = Interaction::interacted.Connect(
        [this](const Interaction& ia, InteractOutcome o, const char* why) {
            // The signal is shared by the interactions of the game, so only outcomes of the
            // current step's target count.
            if (&ia != target_) return;
            if (o == InteractOutcome::Used) used_ = true;
            // A refusal does not fail the step. It is kept as the reason to report if the step
            // times out.
            if (o == InteractOutcome::Refused || o == InteractOutcome::Failed)
                reason_ = std::string("its use was refused") + (why && *why ? ": " : "") +
                          (why ? why : "");
        });
}

// The handler captures this, so it must be disconnected before the bot is gone.
Autoplayer::~Autoplayer() {
    Interaction::interacted.Disconnect(interactConnection_);
}

void Autoplayer::Started(Trace& trace) {
    trace_ = &trace;
}

void Autoplayer::FileWritten(const std::string& path) {
    const bool save = path.size() >= 15 && path.ends_with("DunSaveGame.dat");
    // Saves written while no chapter is being played are not reported.
    if (!save || !chapter_) return;
    // A chapter's exit saves for the next chapter; after the last one there is none.
    const bool exit = Game::state == TheStates::End;
    if (exit && chapter_ == &walk_.chapters.back()) return;
    // Only noted here; AfterStep makes the call. Several saves within one frame become a single
    // report with the last one's chapter.
    savePending_ = true;
    saveChapter_ = exit ? "" : chapter_->scene;
}

bool Autoplayer::AfterStep() {
    if (savePending_) {
        // Cleared before the callback, so one save is reported once.
        savePending_ = false;
        GameMasterScript* master = Game::master;
        if (onSavePoint)
            onSavePoint(saveChapter_, master && master->currentPart ? *master->currentPart : "");
    }
    return !finished_ && failure_.empty();
}

void Autoplayer::Fail(const std::string& why) {
    // The first failure is kept, since later ones may only be its consequences.
    if (!failure_.empty()) return;
    if (chapter_ && step_ < chapter_->steps.size()) {
        const WalkStep& s = chapter_->steps[step_];
        const int n = static_cast<int>(chapter_->steps.size());
        failure_ = chapter_->scene + ": step " + std::to_string(step_ + 1) + "/" +
                   std::to_string(n) + " (" + s.Label() + "): " + why;
        if (trace_)
            trace_->Autoplay(chapter_->scene, static_cast<int>(step_) + 1, n, s.Label(), "failed",
                             why);
    } else {
        // With no current step the message names just the chapter or scene, and the trace gets
        // step 0 of 0.
        failure_ = (chapter_ ? chapter_->scene : scene_) + ": " + why;
        if (trace_) trace_->Autoplay(chapter_ ? chapter_->scene : scene_, 0, 0, "", "failed", why);
    }
}

std::string Autoplayer::Where() const {
    if (!chapter_ || step_ >= chapter_->steps.size()) return "in " + scene_;
    return chapter_->scene + ": step " + std::to_string(step_ + 1) + "/" +
           std::to_string(chapter_->steps.size()) + " (" + chapter_->steps[step_].Label() + ")";
}

// --- frames -------------------------------------------------------------------------

void Autoplayer::BeforeStep(double dt) {
    if (!failure_.empty() || finished_) return;
    const host::Scene scene = host::SceneManager::GetActiveScene();
    // Comes before the rest so that the frame works with the new scene's state. scene_ starts
    // empty, so the first scene counts as a change too.
    if (scene.name != scene_) SceneChanged(scene.name, scene.buildIndex);
    ++sceneFrames_;
    // "A" is held for one frame only; without the release the next press would not be a new one.
    if (pressA_) {
        host::InputFeed::Button("A", false);
        pressA_ = false;
    }
    // Wishes do not outlast their frame: a step that returns early lets the sticks go back to the
    // middle.
    move_ = {};
    look_ = {};
    roll_ = 0;
    if (sceneFrames_ % 15 == 0) Dismiss();
    if (scene_ == "MainMenu") {
        Menu(dt);
    } else if (scene_ == "IntroScene") {
        // Skip the intro as a player would, with "A".
        if (sceneFrames_ % 30 == 0) {
            host::InputFeed::Button("A", true);
            pressA_ = true;
        }
    } else if (chapter_) {
        Chapter(dt);
    }
    // Must come after the branches above, which set the wishes. Outside a chapter it lifts the
    // fingers.
    Feed(dt);
}

void Autoplayer::SceneChanged(const std::string& scene, int buildIndex) {
    ReleaseFingers();
    const std::string left = scene_;
    scene_ = scene;
    sceneFrames_ = 0;
    if (chapter_) {
        // Leaving a chapter is right only by its last step: its exit, or the wait for it.
        const size_t n = chapter_->steps.size();
        bool byLastStep = step_ >= n;
        // With 9 steps, leaving at step_ 8 is accepted if that step uses an exit or waits for a
        // named scene; leaving at step_ 7 is a failure.
        if (step_ + 1 == n) {
            const WalkStep& s = chapter_->steps[step_];
            // (The end of the game may pass other scenes on its way to the awaited one.)
            byLastStep = (s.what == WalkStep::Do::Use && targetIsExit_) ||
                         (s.what == WalkStep::Do::Wait && !s.scene.empty());
        }
        if (!byLastStep) {
            Fail(targetIsExit_ ? "it left " + left + " before the walkthrough's last step there"
                               : "the game left " + left + " for " + scene);
            return;
        }
        // An exit or a wait for a scene does not end itself in Chapter, so the change of scene
        // closes it here.
        if (step_ < n) NextStep();
        lastChapterDone_ = chapter_ == &walk_.chapters.back();
        chapter_ = nullptr;
        target_ = nullptr;
    }
    // The menu is also where a run starts; only a return to it after a chapter is judged.
    if (scene == "MainMenu" && chaptersEntered_ > 0) {
        if (lastChapterDone_) {
            finished_ = true;
            if (trace_) trace_->Autoplay("menu", 0, 0, "the end", "done");
        } else {
            Fail("back at the main menu before the last chapter was played");
        }
        return;
    }
    // Scenes before the chapters leave lastChapterDone_ as it is, so passing through them on the
    // way to the menu does not spoil the ending.
    if (buildIndex < kFirstChapter) return;
    chapter_ = walk_.Chapter(scene);
    if (!chapter_) {
        Fail("the walkthrough has no chapter " + scene);
        return;
    }
    if (start_ == Start::Continue && chaptersEntered_ == 0 && !expectChapter.empty() &&
        scene != expectChapter) {
        // Without a chapter Fail names the scene instead of a step, as no step has been played
        // here. The pointer is put back afterwards.
        const ChapterWalk* c = chapter_;
        chapter_ = nullptr;
        Fail("Continue resumed in " + scene + ", the save was made in " + expectChapter);
        chapter_ = c;
        return;
    }
    ++chaptersEntered_;
    lastChapterDone_ = false;
    // The steps are not begun yet: Chapter does that once Ready says the scene has its player and
    // controls.
    begun_ = false;
    step_ = 0;
}

void Autoplayer::Dismiss() {
    for (const std::string& path : walk_.dismiss) {
        host::GameObject* go = host::GameObject::Find(path);
        if (!go) continue;
        std::string error;
        // A button that is not found or cannot be pressed is passed over, and only presses that
        // worked are traced.
        if (host::UiService::ExecuteClick(path, error) && trace_)
            trace_->Autoplay(scene_, 0, 0, "press " + path, "done");
    }
}

void Autoplayer::Menu(double dt) {
    const auto& clicks = start_ == Start::NewGame ? walk_.newGame : walk_.continueAt;
    // Gives the menu its first nine frames before anything is pressed.
    if (menuIndex_ >= clicks.size() || sceneFrames_ < 10) return;
    // This pause counts frames, whereas clickWait_ below counts game seconds.
    if (menuPause_ > 0) {
        --menuPause_;
        return;
    }
    const MenuClick& c = clicks[menuIndex_];
    const int n = static_cast<int>(clicks.size());
    std::string error;
    if (host::UiService::ExecuteClick(c.path, error)) {
        if (trace_)
            trace_->Autoplay("menu", static_cast<int>(menuIndex_) + 1, n, "press " + c.path,
                             "done");
        ++menuIndex_;
        clickWait_ = 0;
        menuPause_ = 15;
        return;
    }
    // A press that did not work is tried again each frame for 3 seconds. After that an optional
    // click is skipped and a required one ends the run.
    clickWait_ += dt;
    if (clickWait_ < 3) return;
    if (c.optional) {
        if (trace_)
            trace_->Autoplay("menu", static_cast<int>(menuIndex_) + 1, n, "press " + c.path,
                             "skipped");
        ++menuIndex_;
        clickWait_ = 0;
        return;
    }
    // Set directly because Fail would report step 0 of 0 instead of the number of the click.
    failure_ = "menu: could not press " + c.path + ": " + error;
    if (trace_)
        trace_->Autoplay("menu", static_cast<int>(menuIndex_) + 1, n, "press " + c.path, "failed",
                         error);
}

// --- chapters -----------------------------------------------------------------------

bool Autoplayer::Ready() const {
    // The step code uses the player and Head() without checking them, so nothing may run before
    // they exist.
    return sceneFrames_ > 3 && Game::handler && Game::player && Controller() && Head() &&
           Game::state != TheStates::Start && Game::state != TheStates::None;
}

bool Autoplayer::StepDoneByState(const WalkStep& s) const {
    host::GameObject* go = s.path.empty() ? nullptr : FindAny(s.path);
    if (!go) return false;
    if (s.what == WalkStep::Do::Use || s.what == WalkStep::Do::Puzzle) {
        auto* ia = go->GetComponent<Interaction>();
        if (!ia) return false;
        // A puzzle counts as solved by its own flag or by that of the object it is linked to.
        if (s.what == WalkStep::Do::Puzzle)
            return ia->mechanic.mechanicSolved ||
                   (ia->mechanic.mechanicToSolved && ia->mechanic.mechanicToSolved->mDone);
        return ia->interactDone;
    }
    // Zones and looks leave a lasting mark only through a TriggerScript; without one, as with
    // waits, the answer is false and the step is played.
    if (s.what == WalkStep::Do::Zone || s.what == WalkStep::Do::Look)
        if (auto* trigger = go->GetComponent<TriggerScript>()) return trigger->triggerDone();
    return false;
}

void Autoplayer::BeginChapter() {
    begun_ = true;
    // After Continue the saved steps are done already: go on after the last of them.
    size_t from = 0;
    // The last done step decides, even if an earlier one looks undone: with steps 1, 2 and 4 done,
    // from becomes 4 and play goes on at step 5. In a new game with nothing done it stays 0.
    for (size_t i = 0; i < chapter_->steps.size(); ++i)
        if (StepDoneByState(chapter_->steps[i])) from = i + 1;
    const int n = static_cast<int>(chapter_->steps.size());
    for (step_ = 0; step_ < from; ++step_)
        if (trace_)
            trace_->Autoplay(chapter_->scene, static_cast<int>(step_) + 1, n,
                             chapter_->steps[step_].Label(), "skipped", "done before");
    step_ = from;
    BeginStep();
}

void Autoplayer::BeginStep() {
    stepTime_ = 0;
    holdTime_ = 0;
    used_ = false;
    reached_ = false;
    puzzleSteps_ = 0;
    // No position is -1, so the first one seen counts as a change in Puzzle.
    lastPosition_ = -1;
    reason_.clear();
    // Without corners WalkTo has to plan a new way for the new step.
    corners_.clear();
    replan_ = 0;
    stuck_ = 0;
    target_ = nullptr;
    targetIsExit_ = false;
    standAt_.reset();
    blocked_ = 0;
    if (!chapter_ || step_ >= chapter_->steps.size()) return;
    const WalkStep& s = chapter_->steps[step_];
    // May stay null when the object is not there yet; Use and Puzzle look for it again each frame.
    if (!s.path.empty())
        if (host::GameObject* go = FindAny(s.path)) target_ = go->GetComponent<Interaction>();
    if (trace_)
        trace_->Autoplay(chapter_->scene, static_cast<int>(step_) + 1,
                         static_cast<int>(chapter_->steps.size()), s.Label(), "begin");
}

void Autoplayer::NextStep(const char* outcome) {
    if (trace_ && chapter_ && step_ < chapter_->steps.size())
        trace_->Autoplay(chapter_->scene, static_cast<int>(step_) + 1,
                         static_cast<int>(chapter_->steps.size()), chapter_->steps[step_].Label(),
                         outcome);
    // After the last step step_ equals the number of steps, and Chapter then idles until the scene
    // changes.
    ++step_;
    BeginStep();
}

void Autoplayer::Chapter(double dt) {
    if (!Ready()) return;
    if (!begun_) BeginChapter();
    if (step_ >= chapter_->steps.size()) return;  // the chapter's end is on its way
    const WalkStep& s = chapter_->steps[step_];
    stepTime_ += dt;
    if (Hide()) {
        stepTime_ -= dt;  // time spent recovering does not count against the step
        return;
    }
    // The step methods report trouble by setting reason_ and trying again next frame, so an object
    // that appears late is no failure. Only here does the last reason become one.
    if (stepTime_ > s.timeout) {
        Fail(reason_.empty()
                 ? "not reached in " + std::to_string(static_cast<int>(s.timeout)) + " s"
                 : reason_);
        return;
    }
    switch (s.what) {
        case WalkStep::Do::Use: Use(s, dt); break;
        case WalkStep::Do::Puzzle: Puzzle(s, dt); break;
        case WalkStep::Do::Look: Look(s, dt); break;
        case WalkStep::Do::Zone: Zone(s, dt); break;
        case WalkStep::Do::Wait:
            // Brings the view level, as LookAhead drops the vertical part of the direction.
            LookAhead(Head()->forward());
            // A wait for a named scene is ended by SceneChanged, not by its seconds, but the
            // time-out still holds for it.
            if (s.scene.empty() && stepTime_ >= s.seconds) NextStep();
            break;
    }
}

// Seen by the enemy too long, the player turns his back on him and waits for his
// life to come back.
bool Autoplayer::Hide() {
    host::Transform* player = Game::player;
    auto* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
    // (The registry keeps the last chapter's enemy in a chapter without one.)
    host::GameObject* enemyObject = host::GameObject::FindWithTag("Voziruvman");
    host::Transform* enemy = enemyObject ? enemyObject->transform() : nullptr;
    // Outside normal play hiding is dropped, so that a use or a puzzle under way goes on.
    if (!health || !enemy || Game::state != TheStates::Normal) return hiding_ = false;
    if (!hiding_ && health->life < health->maxLife * 0.5f) {
        hiding_ = true;
        if (trace_)
            trace_->Autoplay(chapter_->scene, static_cast<int>(step_) + 1,
                             static_cast<int>(chapter_->steps.size()), "hide from the enemy",
                             "begin");
    }
    // The gap between the two limits stops the bot from switching to and fro: with a maxLife of
    // 100 it hides below 50 and comes out at 95.
    if (hiding_ && health->life >= health->maxLife * 0.95f) hiding_ = false;
    // From the enemy to the eye is the direction away from him. move_ stays zero, so the player
    // stands still meanwhile.
    if (hiding_) LookAhead(Flat(Eye() - enemy->position()));
    return hiding_;
}

void Autoplayer::Use(const WalkStep& s, double dt) {
    host::GameObject* go = FindAny(s.path);
    if (!target_ && go) target_ = go->GetComponent<Interaction>();
    if (!go || !target_) {
        reason_ = go ? s.path + " has no interaction" : "there is no object " + s.path;
        return;
    }
    // Remembered because SceneChanged needs it when the object itself may be gone.
    targetIsExit_ = target_->goToNextScene;
    // Either sign will do: the signal seen by the bot, or the mark on the object.
    if (used_ || target_->interactDone) {
        used_ = true;
        // A chapter's exit ends with the scene; anything else once the player is free.
        if (target_->goToNextScene) return;
        if (Game::state != TheStates::Interaction || holdTime_ > kSettle) NextStep();
        holdTime_ += dt;
        LookAt(AimPoint(*go));
        return;
    }
    if (!go->activeInHierarchy()) {
        reason_ = s.path + " is not there (switched off)";
        return;
    }
    // Stays well inside the radius but never farther off than 2.2: a radius of 2 gives 1.6, a
    // radius of 5 gives 2.2.
    const float reach = std::min(target_->interactRadius * 0.8f, 2.2f);
    if (!Approach(*go, reach, dt)) return;
    // No button is pressed: the view resting on the object is all the bot gives. A reason set by a
    // refusal is kept, as it says more.
    if (reason_.empty() || reason_.starts_with("walking"))
        reason_ = "looked at it, nothing happened";
}

void Autoplayer::Puzzle(const WalkStep& s, double dt) {
    host::GameObject* go = FindAny(s.path);
    if (!target_ && go) target_ = go->GetComponent<Interaction>();
    // Must come before the check of the kind, which a solved puzzle no longer passes.
    if (StepDoneByState(s)) {
        NextStep();
        return;
    }
    // (A solved puzzle turns into a plain object, so the kind is asked only now.)
    if (!go || !target_ || target_->interactType != InteractionType::Mechanic) {
        reason_ = go ? s.path + " is no mechanical puzzle" : "there is no object " + s.path;
        return;
    }
    const MechanicScript& m = target_->mechanic;
    // The mechanic mode starts as soon as the view rests on the puzzle, on the way too.
    InteractState* state = Game::handler ? Game::handler->interactState : nullptr;
    // The mode may have been started by another object on the way, so the inspected one must be
    // this puzzle.
    const bool working = Game::state == TheStates::Interaction && state &&
                         state->inspectingObj.get() == go->transform();
    if (!working) {
        const float reach = std::min(target_->interactRadius * 0.8f, 2.2f);
        if (Approach(*go, reach, dt)) reason_ = "the mechanic mode did not start";
        return;
    }
    LookAt(AimPoint(*go));
    const int n = static_cast<int>(m.myAnimations.size());
    if (n == 0) {
        reason_ = "the puzzle has no steps";
        return;
    }
    if (m.CurrAnim() != lastPosition_) {
        lastPosition_ = m.CurrAnim();
        ++puzzleSteps_;
    }
    // A limit against turning for ever: with 6 positions, 32 changes are allowed. The first
    // position seen was counted as well, hence the 1 taken off in the message.
    if (puzzleSteps_ > 4 * n + 8) {
        Fail("not solved after " + std::to_string(puzzleSteps_ - 1) + " steps");
        return;
    }
    // Position puzzles go the short way round; count puzzles step forward when the
    // step counts the right way and skip the position when it does not.
    bool forward = true;
    if (m.countEnigma) {
        const size_t at = static_cast<size_t>(m.CurrAnim());
        const bool up = at < m.countAnims.size() && static_cast<bool>(m.countAnims[at]);
        // Going forward is right when the step's direction matches the need: at count 2 of 5 a
        // step that counts up is taken, one that does not is avoided by rolling back.
        forward = (m.countAnimInt < m.solvedAtAnim) == up;
    } else {
        // The second remainder keeps the result within 0 to n-1, as % may be negative. With n = 8,
        // from 6 to 1 is 3 ahead, so forward; from 6 to 5 is 7 ahead, so back.
        const int ahead = ((m.solvedAtAnim - m.CurrAnim()) % n + n) % n;
        forward = ahead <= n - ahead;
    }
    roll_ = forward ? 0.6f : -0.6f;
    reason_ = "the puzzle is not solved yet";
}

void Autoplayer::Look(const WalkStep& s, double dt) {
    host::GameObject* go = FindAny(s.path);
    if (!go || !go->activeInHierarchy()) {
        reason_ = "there is no object " + s.path;
        return;
    }
    if (StepDoneByState(s)) {
        NextStep();
        return;
    }
    if (!Approach(*go, 3.5f, dt)) return;
    // Only frames with the view on the object count, and they add up even if it strays in between.
    holdTime_ += dt;
    if (holdTime_ >= std::max(s.seconds, 0.5)) NextStep();
}

void Autoplayer::Zone(const WalkStep& s, double dt) {
    host::GameObject* go = FindAny(s.path);
    auto* c = go ? go->GetComponent<host::Collider>() : nullptr;
    // A trigger drops its volume once it has fired.
    if (!c && go && go->GetComponent<TriggerScript>()) {
        NextStep();
        return;
    }
    if (!c) {
        reason_ = go ? s.path + " has no volume" : "there is no object " + s.path;
        return;
    }
    const host::Bounds b = c->bounds();
    const Vector3 foot = Foot();
    // Height is left out, since the foot is a point on the mesh and the volume may hang above or
    // below it.
    const bool inside = std::abs(foot.x - b.center.x) <= b.extents.x &&
                        std::abs(foot.z - b.center.z) <= b.extents.z;
    // A game-over volume takes the player before his middle is in.
    if (inside || StepDoneByState(s) || Game::state == TheStates::GameOver) {
        NextStep();
        return;
    }
    // The result is not needed: when there is no way, reason_ already says so for the time-out.
    WalkTo(b.center, dt);
}
