#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "app/Trace.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/input/Input.h"
#include "host/input/InputFeed.h"
#include "host/math/Mathf.h"
#include "host/navigation/NavMesh.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/services/Camera.h"
#include "host/ui/UiService.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "studio/input/FollowableJoystick.h"
#include "studio/input/InputDampening.h"
#include "triggers/TriggerScript.h"

using host::Vector2;
using host::Vector3;

namespace {

constexpr int kFirstChapter = 3;        // build index of the first chapter scene
constexpr float kLookTolerance = 0.8f;  // degrees
constexpr double kSettle = 10;          // seconds to wait for a use to let the player go
const Vector2 kLeftThumb{300, 300};
const Vector2 kRightThumb{1500, 300};

/// The object at `path` from a root of the active scene, also while it is switched off.
host::GameObject* FindAny(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (host::GameObject* go : host::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (go->name() != root) continue;
        if (slash == std::string::npos) return go;
        if (host::Transform* t = go->transform()->Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

/// Where the view ray should rest on the object: the middle of its collider.
Vector3 AimPoint(host::GameObject& go) {
    if (auto* c = go.GetComponent<host::Collider>()) return c->bounds().center;
    return go.transform()->position() + Vector3(0, 1.2f, 0);
}

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, 0, v.z);
}

PlayerController* Controller() {
    return PlayerController::OfPlayer();
}

host::Transform* Head() {
    host::Camera* cam = host::Camera::main();
    return cam ? cam->transform() : nullptr;
}

/// A stick deflection for an error that the full deflection `perFull` corrects in one
/// frame: within the dead zone a small error moves the stick just past it.
float Deflection(float error, float perFull, float deadZone) {
    if (std::abs(error) < kLookTolerance || perFull <= 0) return 0;
    float v = host::Mathf::Clamp(error / perFull * 0.7f, -1.0f, 1.0f);
    if (std::abs(v) < deadZone) v = v < 0 ? -deadZone : deadZone;
    return v;
}

}  // namespace

Autoplayer::Autoplayer(const Walkthrough& walk, Start start) : walk_(walk), start_(start) {
    interactConnection_ = Interaction::interacted.Connect(
        [this](const Interaction& ia, InteractOutcome o, const char* why) {
            if (&ia != target_) return;
            if (o == InteractOutcome::Used) used_ = true;
            if (o == InteractOutcome::Refused || o == InteractOutcome::Failed)
                reason_ = std::string("its use was refused") + (why && *why ? ": " : "") +
                          (why ? why : "");
        });
}

Autoplayer::~Autoplayer() {
    Interaction::interacted.Disconnect(interactConnection_);
}

void Autoplayer::Started(Trace& trace) {
    trace_ = &trace;
}

void Autoplayer::FileWritten(const std::string& path) {
    const bool save = path.size() >= 15 && path.ends_with("DunSaveGame.dat");
    if (!save || !chapter_) return;
    // A chapter's exit saves for the next chapter; after the last one there is none.
    const bool exit = Game::state == TheStates::End;
    if (exit && chapter_ == &walk_.chapters.back()) return;
    savePending_ = true;
    saveChapter_ = exit ? "" : chapter_->scene;
}

bool Autoplayer::AfterStep() {
    if (savePending_) {
        savePending_ = false;
        GameMasterScript* master = Game::master;
        if (onSavePoint)
            onSavePoint(saveChapter_, master && master->currentPart ? *master->currentPart : "");
    }
    return !finished_ && failure_.empty();
}

void Autoplayer::Fail(const std::string& why) {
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
    if (scene.name != scene_) SceneChanged(scene.name, scene.buildIndex);
    ++sceneFrames_;
    if (pressA_) {
        host::InputFeed::Button("A", false);
        pressA_ = false;
    }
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
        if (step_ + 1 == n) {
            const WalkStep& s = chapter_->steps[step_];
            // (The end of the game may pass other scenes on its way to the awaited one.)
            byLastStep = (s.what == WalkStep::Do::Use && targetIsExit_) ||
                         (s.what == WalkStep::Do::Wait && !s.scene.empty());
        }
        if (!byLastStep) {
            Fail("the game left " + left + " for " + scene);
            return;
        }
        if (step_ < n) NextStep();
        lastChapterDone_ = chapter_ == &walk_.chapters.back();
        chapter_ = nullptr;
        target_ = nullptr;
    }
    if (scene == "MainMenu" && chaptersEntered_ > 0) {
        if (lastChapterDone_) {
            finished_ = true;
            if (trace_) trace_->Autoplay("menu", 0, 0, "the end", "done");
        } else {
            Fail("back at the main menu before the last chapter was played");
        }
        return;
    }
    if (buildIndex < kFirstChapter) return;
    chapter_ = walk_.Chapter(scene);
    if (!chapter_) {
        Fail("the walkthrough has no chapter " + scene);
        return;
    }
    if (start_ == Start::Continue && chaptersEntered_ == 0 && !expectChapter.empty() &&
        scene != expectChapter) {
        const ChapterWalk* c = chapter_;
        chapter_ = nullptr;
        Fail("Continue resumed in " + scene + ", the save was made in " + expectChapter);
        chapter_ = c;
        return;
    }
    ++chaptersEntered_;
    lastChapterDone_ = false;
    begun_ = false;
    step_ = 0;
}

void Autoplayer::Dismiss() {
    for (const std::string& path : walk_.dismiss) {
        host::GameObject* go = host::GameObject::Find(path);
        if (!go) continue;
        std::string error;
        if (host::UiService::ExecuteClick(path, error) && trace_)
            trace_->Autoplay(scene_, 0, 0, "press " + path, "done");
    }
}

void Autoplayer::Menu(double dt) {
    const auto& clicks = start_ == Start::NewGame ? walk_.newGame : walk_.continueAt;
    if (menuIndex_ >= clicks.size() || sceneFrames_ < 10) return;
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
    failure_ = "menu: could not press " + c.path + ": " + error;
    if (trace_)
        trace_->Autoplay("menu", static_cast<int>(menuIndex_) + 1, n, "press " + c.path, "failed",
                         error);
}

// --- chapters -----------------------------------------------------------------------

bool Autoplayer::Ready() const {
    return sceneFrames_ > 3 && Game::handler && Game::player && Controller() && Head() &&
           Game::state != TheStates::Start && Game::state != TheStates::None;
}

bool Autoplayer::StepDoneByState(const WalkStep& s) const {
    host::GameObject* go = s.path.empty() ? nullptr : FindAny(s.path);
    if (!go) return false;
    if (s.what == WalkStep::Do::Use || s.what == WalkStep::Do::Puzzle) {
        auto* ia = go->GetComponent<Interaction>();
        if (!ia) return false;
        if (s.what == WalkStep::Do::Puzzle)
            return ia->mechanic.mechanicSolved ||
                   (ia->mechanic.mechanicToSolved && ia->mechanic.mechanicToSolved->mDone);
        return ia->interactDone;
    }
    if (s.what == WalkStep::Do::Zone || s.what == WalkStep::Do::Look)
        if (auto* trigger = go->GetComponent<TriggerScript>()) return trigger->triggerDone();
    return false;
}

void Autoplayer::BeginChapter() {
    begun_ = true;
    // After Continue the saved steps are done already: go on after the last of them.
    size_t from = 0;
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
    lastPosition_ = -1;
    reason_.clear();
    corners_.clear();
    replan_ = 0;
    stuck_ = 0;
    target_ = nullptr;
    targetIsExit_ = false;
    standAt_.reset();
    blocked_ = 0;
    if (!chapter_ || step_ >= chapter_->steps.size()) return;
    const WalkStep& s = chapter_->steps[step_];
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
            LookAhead(Head()->forward());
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
    if (!health || !enemy || Game::state != TheStates::Normal) return hiding_ = false;
    if (!hiding_ && health->life < health->maxLife * 0.5f) {
        hiding_ = true;
        if (trace_)
            trace_->Autoplay(chapter_->scene, static_cast<int>(step_) + 1,
                             static_cast<int>(chapter_->steps.size()), "hide from the enemy",
                             "begin");
    }
    if (hiding_ && health->life >= health->maxLife * 0.95f) hiding_ = false;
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
    targetIsExit_ = target_->goToNextScene;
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
    const float reach = std::min(target_->interactRadius * 0.8f, 2.2f);
    if (!Approach(*go, reach, dt)) return;
    if (reason_.empty() || reason_.starts_with("walking"))
        reason_ = "looked at it, nothing happened";
}

void Autoplayer::Puzzle(const WalkStep& s, double dt) {
    host::GameObject* go = FindAny(s.path);
    if (!target_ && go) target_ = go->GetComponent<Interaction>();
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
        forward = (m.countAnimInt < m.solvedAtAnim) == up;
    } else {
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
    const bool inside = std::abs(foot.x - b.center.x) <= b.extents.x &&
                        std::abs(foot.z - b.center.z) <= b.extents.z;
    // A game-over volume takes the player before his middle is in.
    if (inside || StepDoneByState(s) || Game::state == TheStates::GameOver) {
        NextStep();
        return;
    }
    WalkTo(b.center, dt);
}

// --- moving and looking -------------------------------------------------------------

Vector3 Autoplayer::Eye() const {
    PlayerController* pc = Controller();
    return Game::player->position() + (pc ? pc->offset : Vector3());
}

Vector3 Autoplayer::Foot() const {
    const Vector3 p = Game::player->position();
    host::NavMeshHit hit;
    if (host::NavMesh::SamplePosition(p, hit, 4)) return hit.position;
    return p;
}

namespace {

/// The view from `eye` to the object's middle meets the object first.
bool ClearView(Vector3 eye, host::GameObject& go, Vector3 aim) {
    host::RaycastHit hit;
    const Vector3 d = aim - eye;
    if (!host::Physics::Raycast(eye, d.normalized(), hit, d.magnitude() + 0.5f,
                                host::Physics::DefaultRaycastLayers))
        return false;
    return hit.transform && hit.transform->IsChildOf(*go.transform());
}

}  // namespace

bool Autoplayer::Approach(host::GameObject& go, float reach, double dt) {
    const Vector3 aim = AimPoint(go);
    const float d = Vector3::Distance(Eye(), aim);
    const bool atStand = !standAt_ || Flat(Foot() - *standAt_).magnitude() < 0.4f;
    if (reached_ && d > reach + 1.0f) reached_ = false;
    if (!reached_ && d <= reach && atStand) reached_ = true;
    if (!reached_) {
        host::NavMeshHit hit;
        const Vector3 goal = standAt_                                     ? *standAt_
                             : host::NavMesh::SamplePosition(aim, hit, 5) ? hit.position
                                                                          : aim;
        const bool walking = WalkTo(goal, dt);
        // At the end of the way and still too far: look from here, it may do.
        if (walking || Vector3::Distance(Eye(), aim) > std::max(reach, 4.0f)) return false;
    }
    move_ = {};
    const bool looking = LookAt(aim);
    // Something else stands in the view: find a place to see it from.
    blocked_ = looking && !ClearView(Eye(), go, aim) ? blocked_ + dt : 0;
    if (blocked_ > 0.5 && !standAt_) {
        blocked_ = 0;
        if (auto place = StandPoint(go, aim, reach)) {
            standAt_ = *place;
            reached_ = false;
        } else {
            reason_ = "something stands between the player and it, and no place shows it";
        }
    }
    return looking;
}

std::optional<Vector3> Autoplayer::StandPoint(host::GameObject& go, Vector3 aim, float reach) {
    const Vector3 foot = Foot();
    const float eyeHeight = Eye().y - foot.y;
    std::optional<Vector3> best;
    float bestLength = host::Mathf::Infinity;
    for (float r : {reach * 0.75f, reach * 0.5f})
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * host::Mathf::PI / 8;
            host::NavMeshHit hit;
            if (!host::NavMesh::SamplePosition(aim + Vector3(std::sin(a), 0, std::cos(a)) * r, hit,
                                               1.0f))
                continue;
            const Vector3 eye = hit.position + Vector3(0, eyeHeight, 0);
            if (Vector3::Distance(eye, aim) > reach || !ClearView(eye, go, aim)) continue;
            host::NavMeshPath path;
            if (!host::NavMesh::CalculatePath(foot, hit.position, host::NavMesh::AllAreas, path) ||
                path.status != host::NavMeshPathStatus::PathComplete)
                continue;
            float length = 0;
            for (size_t i = 1; i < path.corners.size(); ++i)
                length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
            if (length < bestLength) {
                bestLength = length;
                best = hit.position;
            }
        }
    return best;
}

bool Autoplayer::WalkTo(Vector3 goal, double dt) {
    const Vector3 foot = Foot();
    replan_ -= dt;
    if (corners_.empty() || replan_ <= 0 || Vector3::Distance(goal, planGoal_) > 0.5f) {
        host::NavMeshPath path;
        if (!host::NavMesh::CalculatePath(foot, goal, host::NavMesh::AllAreas, path) ||
            path.corners.empty()) {
            reason_ = "no way on the navigation mesh";
            return false;
        }
        corners_ = path.corners;
        corner_ = 1;
        planGoal_ = goal;
        replan_ = 1.0;
    }
    while (corner_ < corners_.size() && Flat(corners_[corner_] - foot).magnitude() <
                                            (corner_ + 1 < corners_.size() ? 0.35f : 0.15f))
        ++corner_;
    if (corner_ >= corners_.size()) {
        reason_ = "came as near as the navigation mesh allows, not near enough";
        return false;
    }
    const Vector3 to = Flat(corners_[corner_] - foot);
    // Stuck against something: plan again soon.
    const bool held = Game::state == TheStates::Interaction;  // a use holds the player
    // Held by something on the way that is not the goal: walk on looking over it.
    InteractState* state = Game::handler ? Game::handler->interactState : nullptr;
    const host::Transform* goalObject = target_ ? target_->transform() : nullptr;
    if (held && state && state->inspectingObj.get() && state->inspectingObj.get() != goalObject)
        lookOver_ = 2.0;
    lookOver_ -= dt;
    stuck_ = !held && Vector3::Distance(foot, lastFoot_) < 0.002f ? stuck_ + dt : 0;
    lastFoot_ = foot;
    if (stuck_ > 2) {
        reason_ = "stuck on the way";
        replan_ = 0;
    } else {
        reason_ = "walking there";
    }
    host::Transform* head = Head();
    Vector3 f = Flat(head->forward());
    if (f.magnitude() < 0.01f) f = Flat(Game::player->forward());
    f = f.normalized();
    const Vector3 r(f.z, 0, -f.x);
    const Vector3 dir = to.normalized();
    const float rest = Flat(corners_.back() - foot).magnitude();
    const float speed = host::Mathf::Clamp(rest / 1.5f, 0.35f, 1.0f);
    move_ = Vector2(Vector3::Dot(dir, r), Vector3::Dot(dir, f)) * speed;
    LookAhead(to, lookOver_ > 0 ? 35.0f : 0.0f);
    return true;
}

void Autoplayer::LookAhead(Vector3 direction, float pitch) {
    direction = Flat(direction);
    if (direction.magnitude() < 0.01f) direction = Flat(Head()->forward());
    LookAt(Eye() + direction.normalized() * 10.0f +
           Vector3(0, 10.0f * std::tan(pitch * host::Mathf::Deg2Rad), 0));
}

float Autoplayer::LookRate(double dt) const {
    PlayerController* pc = Controller();
    const float t = pc ? pc->ClampedDeltaTime(static_cast<float>(dt)) : static_cast<float>(dt);
    const float boost = pc ? pc->rotBoost : 2.5f;
    return boost * t * (pc && pc->virtualControl ? 60.0f : 35.0f);
}

bool Autoplayer::LookAt(Vector3 point) {
    host::Transform* head = Head();
    if (!head) return false;
    const Vector3 f = head->forward();
    const Vector3 d = point - Eye();
    const float yaw = host::Mathf::Atan2(f.x, f.z) * host::Mathf::Rad2Deg;
    const float pitch = std::asin(host::Mathf::Clamp(f.y, -1.0f, 1.0f)) * host::Mathf::Rad2Deg;
    const float wantYaw = host::Mathf::Atan2(d.x, d.z) * host::Mathf::Rad2Deg;
    const float wantPitch =
        host::Mathf::Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * host::Mathf::Rad2Deg;
    const float yawError = host::Mathf::DeltaAngle(yaw, wantYaw);
    const float pitchError = wantPitch - pitch;
    PlayerController* pc = Controller();
    float deadZone = 0.02f;
    if (pc && pc->virtualControl && pc->rightControl && pc->rightControl->joystick)
        deadZone = 1.0f / std::max(pc->rightControl->joystick->maxRange, 1.0f) + 0.02f;
    const float rate = LookRate(1.0 / 60.0);
    look_ = Vector2(Deflection(yawError, rate, deadZone), Deflection(pitchError, rate, deadZone));
    return std::abs(yawError) < 2.5f && std::abs(pitchError) < 2.5f;
}

// --- input --------------------------------------------------------------------------

void Autoplayer::ReleaseFingers() {
    if (leftDown_) host::InputFeed::Touch(0, host::TouchPhase::Ended, kLeftThumb);
    if (rightDown_) host::InputFeed::Touch(1, host::TouchPhase::Ended, kRightThumb);
    leftDown_ = rightDown_ = false;
    for (const char* axis : {"hori1", "verti1", "hori2", "verti2"}) host::InputFeed::Axis(axis, 0);
}

void Autoplayer::Feed(double) {
    PlayerController* pc = chapter_ ? Controller() : nullptr;
    if (!pc) {
        ReleaseFingers();
        return;
    }
    // The puzzle's roll: the phone tilted sideways, or the controller's axis without
    // an accelerometer.
    InteractState* state = Game::handler ? Game::handler->interactState : nullptr;
    const bool tilt = state && state->myInputs == IActsInput::Accel;
    if (tilt && roll_ != 0) {
        if (!tilted_) restingTilt_ = host::Input::acceleration();
        tilted_ = true;
        host::InputFeed::Acceleration(Vector3(roll_, -std::sqrt(1 - roll_ * roll_), 0));
    } else if (tilted_) {
        tilted_ = false;
        host::InputFeed::Acceleration(restingTilt_);
    }
    const float roll = tilt ? 0 : roll_;
    if (!pc->virtualControl) {
        // Set for a controller: the axes walk and look.
        host::InputFeed::Axis("hori1", move_.x + roll);
        host::InputFeed::Axis("verti1", move_.y);
        host::InputFeed::Axis("hori2", look_.x);
        host::InputFeed::Axis("verti2", look_.y);
        return;
    }
    host::InputFeed::Axis("hori1", roll);
    // One thumb on each stick, kept down; put down again when a stick let it go.
    auto thumb = [](int finger, Vector2 at, Vector2 deflection, bool& down, int& held,
                    Kestrune::InputSystem::FollowableJoystick* stick) {
        if (!stick) return;
        if (!down) {
            host::InputFeed::Touch(finger, host::TouchPhase::Began, at);
            down = true;
            held = 0;
            return;
        }
        if (++held > 3 && !stick->IsActive()) {
            host::InputFeed::Touch(finger, host::TouchPhase::Ended, at);
            down = false;
            return;
        }
        const Vector2 offset = deflection * stick->MaxDistance();
        host::InputFeed::Touch(finger, host::TouchPhase::Moved, at + offset);
    };
    thumb(0, kLeftThumb, move_, leftDown_, leftHeld_, pc->leftControl);
    thumb(1, kRightThumb, look_, rightDown_, rightHeld_,
          pc->rightControl ? pc->rightControl->joystick : nullptr);
}
