#pragma once
// dunmoor screens: the loading pictures "Screens/NAME.png" rendered by the game's own
// renderer, so they always show the level as it is. A loading screen shows the
// picture of the part a saved game resumes at: a save point (its saveDataName), or
// "ChapterN" for the save made when chapter N is left (the next chapter's start).
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/math/Quaternion.h"
#include "host/math/Vector.h"

namespace host {
class Engine;
class Transform;
}  // namespace host

namespace screens {

struct Shot {
    std::string name;   ///< the picture: content/Screens/NAME.png
    std::string scene;  ///< the chapter it is taken in
    /// The save point's object; empty for a chapter's start (the player's own view).
    std::string object;
    host::Vector3 eye;
    host::Quaternion rotation;
};

/// Where the camera stands for a save point on `object`: at its child "View" when it
/// has one (looking along the child's forward), else at eye height on the navigation
/// mesh a few metres in front of it (its -Z side first, then round it), looking at it.
void PlaceAtSavePoint(const host::Transform& object, Shot& shot);

/// Every picture the content needs, scene by scene: each scene of the build installed in
/// `engine` is started as in play and run `settleFrames` frames, then `visit` is called
/// with its shots while it is loaded. A chapter is a scene with a level handler
/// (`GameHandler`).
bool ForEachChapter(host::Engine& engine, int settleFrames,
                    const std::function<void(std::vector<Shot>&)>& visit, std::string& error);

/// The command: `dunmoor screens [--content DIR] [--out DIR] [--check] [--only NAME]`.
int RunScreens(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace screens
