/*
 * Works out which loading pictures the build needs and either checks that they exist or renders
 * them. ForEachChapter starts each scene in turn, collects a Shot for the chapter's start and for
 * its save points, and hands them to a callback while that scene is still loaded. Check only looks
 * for files, while Render moves the live camera to each shot and saves an image. RunScreens must
 * redirect the data folder before either runs, because the chapters really play and may save.
 */
#include "app/screens/Screens.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Runner.h"
#include "flow/GameHandler.h"
#include "flow/OnDisableSave.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/navigation/NavMesh.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/scenefile/SceneFiles.h"
#include "host/services/Camera.h"
#include "host/storage/Storage.h"
#include "host/ui/RectTransform.h"
#include "interaction/OnRemoteUse.h"

#ifdef DUNMOOR_HAVE_DESKTOP
#include "app/WindowModule.h"
#include "flow/LoadingScript.h"
#include "host/ui/Image.h"
#endif

namespace screens {

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kEyeHeight = 1.6f, kStepBack = 3.0f;

// Climbs from the object to its root and puts each parent's name in front, giving for example
// "Room/Desk/Drawer".
std::string PathOf(const host::Transform* t) {
    std::string path = t->gameObject()->name();
    for (const host::Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

template <class T>
std::vector<T*> InScene(const host::Scene& scene) {
    std::vector<T*> out;
    for (host::GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

// A scene counts as a chapter when it holds a GameHandler; others yield no shots.
bool IsChapter(const host::Scene& scene) {
    return !InScene<GameHandler>(scene).empty();
}

void AddSavePoint(std::vector<Shot>& shots, const std::string& scene, const std::string& name,
                  const host::Transform& t) {
    // A component without a save name needs no picture. The names compared below come from this
    // scene's list alone, as ForEachChapter starts a new one for each scene.
    if (name.empty()) return;
    for (const Shot& s : shots)
        if (s.name == name) return;  // one picture per part, from its first save point
    Shot shot{name, scene, PathOf(&t), {}, {}};
    PlaceAtSavePoint(t, shot);
    shots.push_back(shot);
}

}  // namespace

namespace {

/// Nothing solid but the save point itself (and the player) stands between.
bool SeenFrom(host::Vector3 eye, host::Vector3 target, const host::Transform& object) {
    // The ray is as long as the distance between the two points, so what stands behind the target
    // does not count.
    const host::Vector3 d = target - eye;
    for (const host::RaycastHit& hit : host::Physics::RaycastAll(eye, d, d.magnitude())) {
        if (!hit.collider || hit.collider->isTrigger() || !hit.transform) continue;
        if (hit.transform->IsChildOf(object)) continue;
        // The tag is tested on the root, so whichever part of the player is hit is ignored; the
        // player happens to stand somewhere in the scene and would otherwise spoil good places.
        const host::GameObject* root = hit.transform->root()->gameObject();
        if (root->CompareTag("Player")) continue;
        return false;
    }
    return true;
}

}  // namespace

// Fills in the shot's eye and rotation. A direct child named "View" settles both at once; without
// one, places around the object are tried on the navigation mesh, and the best found so far is
// kept in the shot.
void PlaceAtSavePoint(const host::Transform& object, Shot& shot) {
    for (const host::Transform* child : object.children())
        if (child->gameObject()->name() == "View") {
            shot.eye = child->position();
            shot.rotation = child->rotation();
            return;
        }
    // Looked at in its middle when it has a body.
    host::Vector3 at = object.position();
    if (const auto* c = object.gameObject()->GetComponent<host::Collider>())
        at = c->bounds().center;
    // The object's local -Z is taken as its front and flattened, so the camera steps back level
    // even from a tilted object. If it points straight up or down nothing is left to normalize,
    // and the world's -Z stands in.
    host::Vector3 front = object.rotation() * host::Vector3(0, 0, -1);
    front.y = 0;
    front = front.sqrMagnitude() > 1e-6f ? front.normalized() : host::Vector3(0, 0, -1);
    // Its front first, then round it, nearer when need be, until a place on the mesh
    // is found from where it can be seen.
    shot.eye = at + front * kStepBack + host::Vector3(0, kEyeHeight, 0);
    // Tells whether the eye already stands on the mesh. Until then the shot keeps the plain guess
    // set above, which remains the answer if no sample is accepted.
    bool placed = false;
    // A lambda, so that one return leaves both loops. All eight turns are tried at distance 3
    // before 2.2 and then 1.5, at most 24 places.
    auto seek = [&] {
        for (float distance : {kStepBack, 2.2f, 1.5f})
            for (float turn : {0.f, 45.f, -45.f, 90.f, -90.f, 135.f, -135.f, 180.f}) {
                const host::Vector3 dir =
                    host::Quaternion::AngleAxis(turn, host::Vector3::up()) * front;
                const host::Vector3 guess = at + dir * distance;
                host::NavMeshHit hit;
                if (!host::NavMesh::SamplePosition(guess, hit, 2.5f, host::NavMesh::AllAreas))
                    continue;
                const host::Vector3 off = hit.position - guess;
                // Only the sideways shift counts, because the guess lies at the height of the
                // object's middle and the mesh may be well below it. A shift of 0.3 in x and z
                // gives 0.18 and passes the limit of 0.25; 0.4 in both gives 0.32 and is rejected.
                if (off.x * off.x + off.z * off.z > 0.5f * 0.5f) continue;
                const host::Vector3 eye = hit.position + host::Vector3(0, kEyeHeight, 0);
                // Only the first accepted place becomes the fallback; later ones replace it only
                // when the object can be seen from them.
                if (!placed) shot.eye = eye;  // on the mesh at least
                placed = true;
                if (SeenFrom(eye, at, object)) {
                    shot.eye = eye;
                    return;
                }
            }
    };
    seek();
    host::Vector3 look = at - shot.eye;
    // With the eye practically at the target there is no direction to look in, so the front is
    // used instead of normalizing a zero vector.
    if (look.sqrMagnitude() < 1e-6f) look = front;
    shot.rotation = host::Quaternion::LookRotation(look.normalized());
}

// Needs an engine with the build already installed. Shots are valid together with the loaded
// scene, so the callback must finish its work with them before it returns. On failure it stops at
// once with the reason in error, though earlier chapters have been visited by then.
bool ForEachChapter(host::Engine& engine, int settleFrames,
                    const std::function<void(std::vector<Shot>&)>& visit, std::string& error) {
    bool previousIsChapter = false;
    // Starts at 1, so scene 0 gets no pictures.
    for (int index = 1; index < host::SceneManager::sceneCountInBuildSettings(); ++index) {
        StartAt(engine, index, kFrame);
        for (int i = 0; i < settleFrames; ++i) engine.Step(kFrame);
        if (engine.hasFatalError()) {
            error = engine.fatalError();
            return false;
        }
        host::Scene scene = host::SceneManager::GetActiveScene();
        // The game runs during the settling frames, so the active scene may not be the one asked
        // for; its shots would then carry the wrong names.
        if (scene.buildIndex != index) {
            error = "scene " + std::to_string(index) + " of the build did not load";
            return false;
        }
        const bool chapter = IsChapter(scene);
        std::vector<Shot> shots;
        // The save made when the previous chapter is left resumes at this one's start.
        if (chapter && previousIsChapter)
            if (const host::Camera* cam = host::Camera::main()) {
                // The camera's place after settling is the start view. The name carries the
                // previous index: scene 5 following chapter scene 4 yields "Chapter4". The empty
                // object path marks such a shot in the messages.
                const host::Transform* t = cam->transform();
                shots.push_back({"Chapter" + std::to_string(index - 1), scene.name, "",
                                 t->position(), t->rotation()});
            }
        if (chapter) {
            // These come first, so when both kinds of save point share a name in one scene, the
            // OnRemoteUse one supplies the picture.
            for (OnRemoteUse* s : InScene<OnRemoteUse>(scene))
                AddSavePoint(shots, scene.name, s->saveDataName, *s->transform());
            for (OnDisableSave* s : InScene<OnDisableSave>(scene))
                AddSavePoint(shots, scene.name, s->saveDataName, *s->transform());
        }
        if (!shots.empty()) visit(shots);
        // Set even when the scene had no shots, since the next chapter's start depends only on
        // what this scene is.
        previousIsChapter = chapter;
    }
    return true;
}

namespace {

struct Options {
    std::string content, out;
    bool check = false;
    // Empty means every picture; only Render looks at it.
    std::vector<std::string> only;
};

/// The size the loading scene shows its picture at in the game's 1280 x 720 window.
bool PictureSize(host::Engine& engine, int& width, int& height, std::string& error) {
#ifdef DUNMOOR_HAVE_DESKTOP
    const int loading = host::SceneManager::GetBuildIndexByName("Loading");
    if (loading < 0) {
        error = "the build has no scene Loading";
        return false;
    }
    // This makes the loading scene the active one, so Render asks for the size before it goes
    // through the chapters.
    StartAt(engine, loading, kFrame);
    engine.Step(kFrame);
    for (LoadingScript* l : InScene<LoadingScript>(host::SceneManager::GetActiveScene()))
        if (l->progressPic)
            if (auto* rect = l->progressPic->gameObject()->GetComponent<host::RectTransform>()) {
                const host::Rect r = rect->GetScreenRect();
                width = static_cast<int>(std::lround(r.width));
                height = static_cast<int>(std::lround(r.height));
                // A layout without a usable size does not count, and the search goes on with the
                // next LoadingScript.
                if (width > 0 && height > 0) return true;
            }
    error = "the loading scene shows no picture (LoadingScript's progressPic)";
#else
    (void)engine, (void)width, (void)height;
    error = "no renderer";
#endif
    return false;
}

// Opens no window, so it also works in builds without the desktop part. Missing pictures are
// listed on the normal output and the totals on the error stream; the result is 0 when complete, 1
// when something is missing and 2 when a chapter could not be loaded.
int Check(const Options& o, std::ostream& out, std::ostream& err) {
    host::Engine engine;
    std::string error;
    int missing = 0, count = 0;
    const bool ok =
        host::scenefile::InstallBuild(engine, o.content, error) &&
        ForEachChapter(
            engine, 2,
            [&](std::vector<Shot>& shots) {
                for (const Shot& s : shots) {
                    // Counts shots, so a name that occurs in two scenes is counted in both.
                    ++count;
                    const std::string base = o.content + "/Screens/" + s.name;
                    // Either a .png or a .json under the name satisfies the check.
                    if (fs::exists(base + ".png") || fs::exists(base + ".json")) continue;
                    ++missing;
                    out << "Screens/" << s.name << ".png: missing (" << s.scene
                        << (s.object.empty() ? ": the chapter's start" : ": save point " + s.object)
                        << ")\n";
                }
            },
            error);
    if (!ok) {
        err << "dunmoor screens: " << error << "\n";
        return 2;
    }
    err << "screens: " << count << " pictures needed, " << missing << " missing\n";
    return missing ? 1 : 0;
}

#ifdef DUNMOOR_HAVE_DESKTOP
// The steps depend on each other: the build, then the window that draws it, then the picture size,
// then the chapters. Each chapter runs 60 frames, one second of game time, before its pictures are
// taken. A picture that fails is counted and the rest still follow, ending with 1; a failure in
// any earlier step or in loading ends with 2.
int Render(const Options& o, std::ostream& out, std::ostream& err) {
    host::Engine engine;
    std::string error;
    host::desktop::WindowOptions wo;
    wo.title = "Dunmoor: loading pictures";
    wo.vsync = false;
    wo.hrtf = host::desktop::HrtfMode::Off;
    // The build first: the window's renderer draws the scenes it loads.
    if (!host::scenefile::InstallBuild(engine, o.content, error)) {
        err << "dunmoor screens: " << error << "\n";
        return 2;
    }
    std::unique_ptr<host::desktop::Window> window = OpenDesktopWindow(engine, wo, error);
    if (!window) {
        err << "dunmoor screens: the pictures need a window: " << error << "\n";
        return 2;
    }
    int width = 0, height = 0;
    if (!PictureSize(engine, width, height, error)) {
        err << "dunmoor screens: " << error << "\n";
        return 2;
    }
    fs::create_directories(o.out);
    int written = 0, failed = 0;
    const bool ok = ForEachChapter(
        engine, 60,
        [&](std::vector<Shot>& shots) {
            // Looked up anew for each chapter, because the camera belongs to the scene now loaded.
            host::Camera* cam = host::Camera::main();
            for (const Shot& s : shots) {
                if (!o.only.empty() &&
                    std::find(o.only.begin(), o.only.end(), s.name) == o.only.end())
                    continue;
                if (cam) {
                    // No engine step comes between moving the camera and saving, so the game gets
                    // no frame in which to move it back, and all shots of a chapter show the same
                    // moment.
                    cam->transform()->SetPosition(s.eye);
                    cam->transform()->SetRotation(s.rotation);
                }
                const std::string file = o.out + "/" + s.name + ".png";
                if (!cam || !window->SaveScenePng(file, width, height)) {
                    err << "dunmoor screens: " << file << " could not be made\n";
                    ++failed;
                    continue;
                }
                ++written;
                out << file << " (" << s.scene << ", "
                    << (s.object.empty() ? "the chapter's start" : s.object) << ")\n";
            }
        },
        error);
    if (!ok) {
        err << "dunmoor screens: " << error << "\n";
        return 2;
    }
    err << "screens: " << written << " pictures of " << width << " x " << height << "\n";
    return failed ? 1 : 0;
}
#endif

}  // namespace

int RunScreens(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Options o;
    const char* env = std::getenv("DUNMOOR_CONTENT");
    // The environment variable beats the built-in folder, and --content below beats both.
    o.content = env ? env : DUNMOOR_CONTENT_DIR;
    // Starts at 0, so argv must hold only the words after the command's name. An option that lacks
    // its value falls through to the usage message.
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--content") && i + 1 < argc) {
            o.content = argv[++i];
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            o.out = argv[++i];
        } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            o.only.push_back(argv[++i]);
        } else if (!std::strcmp(argv[i], "--check")) {
            o.check = true;
        } else {
            err << "usage: dunmoor screens [--content DIR] [--out DIR] [--only NAME] [--check]\n";
            return 2;
        }
    }
    // Decided after the loop, so the default follows --content wherever it stood among the
    // arguments.
    if (o.out.empty()) o.out = o.content + "/Screens";
    // The chapters are played for a moment: whatever they save goes to a folder of its own.
    const fs::path data =
        fs::temp_directory_path() / ("dunmoor-screens-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps runs at the same time apart.
    host::Storage::SetDataFolder(data.string());
    // Removes the folder on each way out below. Check and Render own their engine, so it is gone
    // before this destructor runs and can write nothing afterwards.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            // The overload with an error code is used because an exception leaving a destructor
            // would end the program.
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{data};
    if (o.check) return Check(o, out, err);
#ifdef DUNMOOR_HAVE_DESKTOP
    return Render(o, out, err);
#else
    err << "dunmoor screens: the pictures need the window backend: " << DUNMOOR_DESKTOP_MISSING
        << "\n";
    return 2;
#endif
}

}  // namespace screens
