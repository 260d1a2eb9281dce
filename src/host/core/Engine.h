#pragma once
// The engine: owns every object, calls the lifecycle hooks in the frame order,
// runs routines and invoke timers, loads scenes and holds the services.
//
// Frame order (Step): pending scene load -> BeginFrame services (input) ->
// Start for components not yet started -> zero or more physics steps (each:
// FixedUpdate, FixedStep services, routines waiting for the step) -> Update ->
// routines -> invoke timers -> Animation -> Navigation -> Audio -> LateUpdate ->
// Draw -> end of frame (destroys) -> EndFrame services.
//
// One engine is current at a time (the platform's static interfaces reach it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Event.h"
#include "host/core/GameObject.h"
#include "host/core/RoutineScheduler.h"
#include "host/core/Scene.h"
#include "host/core/Service.h"

namespace host {

/// A scene read and checked completely, ready to be built without further errors.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    /// Creates the objects of the scene; hooks run after this returns.
    virtual void Instantiate() = 0;
};

/// Reads scenes by name (the scene-file module installs one).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Null with `error` filled when the scene cannot be loaded.
    virtual std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame of `dt` seconds of real time.
    void Step(double dt);
    /// Longest frame step that game time follows (longer frames are cut to it).
    void SetMaximumDeltaTime(float s) { maxDeltaTime_ = s; }

    // --- objects -------------------------------------------------------------
    /// New active object; a root of the active (or loading) scene unless a parent is given.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// While a batch is open, new components get no hooks; closing it runs Awake and
    /// OnEnable for them in creation order (used by scene loading and prefabs).
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool batching() const { return batchDepth_ > 0; }

    // --- scenes ---------------------------------------------------------------
    void SetBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    void RequestLoad(int buildIndex);
    bool loadPending() const { return pendingLoad_ >= 0; }
    /// Loads the pending scene now (normally the first thing of a frame).
    void ProcessPendingLoad();
    Scene activeScene() const { return activeScene_; }
    Scene persistentScene() const { return persistentScene_; }
    Scene SceneByHandle(int handle) const;
    /// A scene that could not be loaded; the runner stops on it.
    const std::string& fatalError() const { return fatalError_; }
    bool hasFatalError() const { return !fatalError_.empty(); }

    /// (previous scene, new scene), after the new scene's Awake/OnEnable, before its Start.
    Event<Scene, Scene> activeSceneChanged;

    // --- services ---------------------------------------------------------------
    /// The engine's service of class S, created on first use. Constant time: the
    /// facilities' static interfaces look their service up on every call.
    template <class S>
    S& GetService() {
        if (S* s = FindService<S>()) return *s;
        auto owned = std::make_unique<S>();
        S* raw = owned.get();
        const size_t id = ServiceId<S>();
        if (serviceById_.size() <= id) serviceById_.resize(id + 1, nullptr);
        serviceById_[id] = raw;
        services_.push_back({id, std::move(owned)});
        return *raw;
    }
    template <class S>
    S* FindService() const {
        const size_t id = ServiceId<S>();
        return id < serviceById_.size() ? static_cast<S*>(serviceById_[id]) : nullptr;
    }
    void SubscribePhase(FramePhase phase, Service* s) {
        phases_[static_cast<int>(phase)].push_back(s);
    }

    RoutineScheduler& routines() { return routines_; }

    // --- used by objects and components -------------------------------------------
    void RegisterComponent(Component* c);
    void Activate(Component& c);    // object became active: Awake?, OnEnable
    void Deactivate(Component& c);  // object became inactive: OnDisable, routines end
    void RequestDestroy(Object* target, float delay);
    void MakePersistent(GameObject* go);
    void AddInvoke(Component* owner, std::string_view message, double delay, double rate);
    void CancelInvokes(const Component* owner, std::string_view message, bool all);
    bool IsInvoking(const Component* owner, std::string_view message, bool any) const;
    /// Destroys the object and its children at once (scene unload, tests).
    void DestroyImmediate(GameObject* go);

private:
    /// The components of one type that declare a per-frame hook, in creation order.
    struct HookBucket {
        const ComponentType* type;
        HookTable::BatchFn fn;
        std::vector<Component*> items;
    };
    using HookList = std::vector<std::unique_ptr<HookBucket>>;
    struct InvokeEntry {
        Component* owner;
        std::string message;
        double at;
        double rate;
        bool cancelled;
    };
    struct TimedDestroy {
        Object* target;
        std::shared_ptr<const bool> life;
        double at;
    };
    static size_t NextServiceId();
    template <class S>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }
    struct ServiceEntry {
        size_t id;
        std::unique_ptr<Service> service;
    };

    void RunStarts();
    void RunList(HookList& list);
    static void AddToList(HookList& list, Component* c, HookTable::BatchFn fn);
    void RunInvokes();
    void RunPhase(FramePhase p);
    void ProcessDestroys();
    void DestroyNow(std::vector<GameObject*>& roots, std::vector<Component*>& comps);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void TearDown(Component& c);
    void CompactLists();

    std::vector<std::unique_ptr<GameObject>> objects_;
    HookList update_, fixedUpdate_, lateUpdate_;
    std::vector<Component*> pendingStart_, startScratch_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    std::vector<TimedDestroy> destroyQueue_;  // `at` unused: due at the end of this frame
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<InvokeEntry> invokes_;
    RoutineScheduler routines_;
    std::vector<ServiceEntry> services_;  // in creation order, destroyed in reverse
    std::vector<Service*> serviceById_;
    std::vector<Service*> phases_[static_cast<int>(FramePhase::Count)];
    bool listsDirty_ = false;
    float maxDeltaTime_ = 1.0f / 3.0f;

    std::vector<std::string> buildList_;
    std::unique_ptr<SceneSource> sceneSource_;
    int pendingLoad_ = -1;
    Scene activeScene_;
    Scene persistentScene_;
    Scene loadingScene_;
    int nextSceneHandle_ = 2;
    std::string fatalError_;
    Engine* previous_ = nullptr;
};

}  // namespace host
