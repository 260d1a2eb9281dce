#pragma once
// The bot that plays the game from the menu with a player's input: on-screen sticks
// (or the controller axes when the game is set for a controller), button "A" and the
// interface's buttons by path. It reads the game's state only to plan: the scene,
// where the player stands and looks, the navigation mesh, the objects of the next
// step of the walkthrough and their interactions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Walkthrough.h"
#include "host/math/Vector.h"

class Interaction;
class PlayerController;
namespace host {
class GameObject;
class Transform;
}  // namespace host

class Autoplayer : public RunDriver {
public:
    enum class Start { NewGame, Continue };
    Autoplayer(const Walkthrough& walk, Start start);
    ~Autoplayer() override;

    /// Continue: the chapter the save must resume in; empty for any.
    std::string expectChapter;
    /// After a frame in which the game was saved (at a save point, or at the exit of a
    /// chapter but the last): the chapter it resumes in (empty after an exit: the next
    /// one) and the save's name.
    std::function<void(const std::string& chapter, const std::string& part)> onSavePoint;

    void Started(Trace& trace) override;
    void BeforeStep(double frameTime) override;
    bool AfterStep() override;
    void FileWritten(const std::string& path) override;

    /// Back at the main menu after the last chapter of the walkthrough.
    bool finished() const { return finished_; }
    /// Why the bot gave up ("Chapter4: step 3/9 (use StudyDoor): ..."); empty while it plays.
    const std::string& failure() const { return failure_; }
    /// Where the bot is: "Chapter4: step 3/8 (use 3)", or the scene between chapters.
    std::string Where() const;

private:
    void SceneChanged(const std::string& scene, int buildIndex);
    void Menu(double dt);
    void Chapter(double dt);
    bool Ready() const;
    void BeginChapter();
    void BeginStep();
    void NextStep(const char* outcome = "done");
    void Fail(const std::string& why);
    bool StepDoneByState(const WalkStep& s) const;

    void Use(const WalkStep& s, double dt);
    void Puzzle(const WalkStep& s, double dt);
    void Look(const WalkStep& s, double dt);
    void Zone(const WalkStep& s, double dt);
    /// Comes near enough to look at the object; true once there.
    bool Approach(host::GameObject& go, float reach, double dt);
    /// A place on the mesh within reach from which the view meets the object first.
    std::optional<host::Vector3> StandPoint(host::GameObject& go, host::Vector3 aim, float reach);
    /// Walks the mesh towards `goal`; false (with the reason) when there is no way.
    bool WalkTo(host::Vector3 goal, double dt);
    /// Turns the view towards `point`; true once it looks there.
    bool LookAt(host::Vector3 point);
    /// Looks along `direction`, `pitch` degrees up.
    void LookAhead(host::Vector3 direction, float pitch = 0);
    bool Hide();
    void Dismiss();
    void Feed(double dt);
    void ReleaseFingers();

    host::Vector3 Eye() const;
    host::Vector3 Foot() const;
    float LookRate(double dt) const;

    const Walkthrough& walk_;
    Start start_;
    Trace* trace_ = nullptr;
    int interactConnection_ = 0;

    std::string scene_;
    int sceneFrames_ = 0;
    int chaptersEntered_ = 0;
    bool finished_ = false;
    bool lastChapterDone_ = false;
    std::string failure_;
    bool savePending_ = false;
    std::string saveChapter_;
    bool pressA_ = false;

    // menu
    size_t menuIndex_ = 0;
    double clickWait_ = 0;
    int menuPause_ = 0;

    // chapter
    const ChapterWalk* chapter_ = nullptr;
    bool begun_ = false;
    size_t step_ = 0;
    double stepTime_ = 0;
    double holdTime_ = 0;
    std::string reason_;
    bool used_ = false;
    bool reached_ = false;
    int puzzleSteps_ = 0;
    int lastPosition_ = -1;
    bool hiding_ = false;
    std::optional<host::Vector3> standAt_;  ///< where to look from, when the way's end does not do
    double blocked_ = 0;
    const Interaction* target_ = nullptr;  ///< compared only; gone with its scene
    bool targetIsExit_ = false;

    // walking
    std::vector<host::Vector3> corners_;
    size_t corner_ = 0;
    host::Vector3 planGoal_;
    double replan_ = 0;
    host::Vector3 lastFoot_;
    double stuck_ = 0;
    double lookOver_ = 0;  ///< seconds left of walking with the view raised

    // this frame's input
    host::Vector2 move_, look_;
    float roll_ = 0;
    bool tilted_ = false;
    host::Vector3 restingTilt_;  ///< the phone's reading before the bot tilted it
    bool leftDown_ = false, rightDown_ = false;
    int leftHeld_ = 0, rightHeld_ = 0;
};
