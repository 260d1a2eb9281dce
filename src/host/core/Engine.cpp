/*
 * Drives the frame and owns the objects, while the hook lists, timers and queues hold plain
 * pointers to them. A new component joins its lists at once but stays idle until Awake, OnEnable
 * and Start have had their turn. Destroy requests only mark and queue; the end of the frame runs
 * the last hooks, clears the life tokens, purges the lists and then frees the memory, in that
 * order. A scene load uses the same teardown, then builds the new scene inside a batch. Hooks may
 * call back into the engine at nearly every point, which is why many loops go by index or work on
 * a swapped-out list.
 */
#include "host/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "host/core/Log.h"
#include "host/core/Time.h"

namespace host {

namespace {
Engine* current = nullptr;
constexpr int kPersistentHandle = 1;
}  // namespace

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    time_ = unscaledTime_ = levelLoadTime_ = fixedTime_ = 0;
    frameCount_ = fixedStepCount_ = 0;
    timeScale_ = 1.0f;
    inFixedStep_ = false;
}

Engine::Engine() {
    // Engines nest: the destructor makes the former one current again, so they must be destroyed
    // in reverse order of creation.
    previous_ = current;
    current = this;
    Time::Reset();
    persistentScene_ = Scene{kPersistentHandle, "DontDestroyOnLoad", -1};
    activeScene_ = Scene{nextSceneHandle_++, "Untitled", -1};
}

Engine::~Engine() {
    // Objects go first, while the services they unregister from still exist.
    std::vector<GameObject*> roots;
    // Only parentless objects are gathered, since DestroyNow reaches the children through their
    // transforms.
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    std::vector<Component*> none;
    DestroyNow(roots, none);
    routines_.Clear();
    objects_.clear();
    // A service going away may still look up the ones made before it, never after it.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
        // Cleared before the service's destructor runs, so a look-up from there gets null instead
        // of a half-destroyed service.
        serviceById_[it->id] = nullptr;
        it->service.reset();
    }
    services_.clear();
    serviceById_.clear();
    current = previous_;
}

size_t Engine::NextServiceId() {
    // The counter is shared by the whole process, so a service class keeps its id in every engine
    // and serviceById_ may have null gaps.
    static size_t next = 0;
    return next++;
}

Engine& Engine::Current() {
    assert(current && "no engine is current: create a host::Engine first");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

// --- objects -------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* p = go.get();
    // During a load activeScene_ is still the old scene, so the loading one takes precedence. A
    // parent overrides both below, which keeps a tree within one scene.
    p->sceneHandle_ = loadingScene_.IsValid() ? loadingScene_.handle : activeScene_.handle;
    objects_.push_back(std::move(go));
    if (parent) {
        p->sceneHandle_ = parent->gameObject()->sceneHandle_;
        p->transform_.parent_ = parent;
        parent->children_.push_back(&p->transform_);
        p->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    return p;
}

void Engine::RegisterComponent(Component* c) {
    const HookTable& h = c->type_->hooks;
    if (h.updateBatch) AddToList(update_, c, h.updateBatch);
    if (h.fixedUpdateBatch) AddToList(fixedUpdate_, c, h.fixedUpdateBatch);
    if (h.lateUpdateBatch) AddToList(lateUpdate_, c, h.lateUpdateBatch);
    // Queued even without a Start hook, because RunStarts is what sets started_, and without that
    // the component never becomes runnable.
    pendingStart_.push_back(c);
    if (batchDepth_ > 0) {
        batch_.push_back(c);
    } else if (c->gameObject_->activeInHierarchy()) {
        Activate(*c);
    }
}

void Engine::EndBatch() {
    // Batches nest and only the outermost close runs hooks: closing a batch opened inside a scene
    // load takes the depth from 2 to 1 and returns here.
    if (--batchDepth_ > 0) return;
    std::vector<Component*> batch;
    // Swapped out first, because a hook may open a batch of its own and refill batch_ while this
    // loop runs.
    batch.swap(batch_);
    for (Component* c : batch)
        if (!c->destroyRequested_ && c->gameObject_->activeInHierarchy()) Activate(*c);
}

void Engine::Activate(Component& c) {
    if (batchDepth_ > 0 || c.destroyRequested_) return;
    if (!c.awoken_) {
        // Set before the call, so a re-entrant activation cannot run Awake twice. Awake does not
        // depend on enabled_: a disabled component still wakes, but gets no OnEnable.
        c.awoken_ = true;
        if (c.type_->hooks.awake) c.type_->hooks.awake(c);
    }
    // Awake may have deactivated the object again.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        if (c.type_->hooks.onEnable) c.type_->hooks.onEnable(c);
    }
    c.RefreshRunnable();
}

void Engine::Deactivate(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        if (c.type_->hooks.onDisable) c.type_->hooks.onDisable(c);
    }
    // Runs after OnDisable, so routines still present after that hook end too. Invoke timers are
    // not touched here and keep counting on an inactive object.
    routines_.StopAll(&c);
    c.RefreshRunnable();
}

void Engine::RequestDestroy(Object* target, float delay) {
    if (delay > 0.0f) {
        // The target is not marked yet and goes on running. A delay of 2.5 requested at time 10
        // falls due in the first frame whose time reaches 12.5.
        timedDestroys_.push_back({target, target->lifeToken(), Time::timeAsDouble() + delay});
        return;
    }
    // Drops repeated requests, including one for a child whose parent was already requested, since
    // the parent marks its subtree below.
    if (target->destroyRequested_) return;
    target->destroyRequested_ = true;
    // Per-frame hooks stop at once, although the memory stays valid until the queue is processed.
    if (auto* c = dynamic_cast<Component*>(target)) c->RefreshRunnable();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        std::vector<GameObject*> sub;
        CollectSubtree(go, sub);
        for (GameObject* o : sub) {
            o->destroyRequested_ = true;
            for (auto& c : o->components_) c->RefreshRunnable();
        }
    }
    destroyQueue_.push_back({target, target->lifeToken(), 0});
}

void Engine::MakePersistent(GameObject* go) {
    // Persistence applies to the whole tree: for a child, the warning is logged and its root is
    // moved with everything under it.
    GameObject* root = go->transform_.root()->gameObject();
    if (root != go)
        Log::Warning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    std::vector<GameObject*> sub;
    CollectSubtree(root, sub);
    for (GameObject* o : sub) o->sceneHandle_ = kPersistentHandle;
}

void Engine::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform_.children()) CollectSubtree(c->gameObject(), out);
}

void Engine::TearDown(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        if (c.type_->hooks.onDisable) c.type_->hooks.onDisable(c);
    }
    // A component that never woke gets no OnDestroy, so the hook can rely on Awake having run.
    if (c.awoken_ && c.type_->hooks.onDestroy) c.type_->hooks.onDestroy(c);
    routines_.StopAll(&c);
    CancelInvokes(&c, {}, true);
    c.destroyRequested_ = true;
    c.runnable_ = false;
}

// Works in stages: hooks run while every pointer is still valid, then life tokens are cleared,
// lists purged and memory freed. A component in comps must not also sit under one of the roots, or
// it would be torn down twice.
void Engine::DestroyNow(std::vector<GameObject*>& roots, std::vector<Component*>& comps) {
    for (Component* c : comps) TearDown(*c);
    std::vector<GameObject*> all;
    for (GameObject* r : roots) CollectSubtree(r, all);
    for (GameObject* o : all) {
        o->destroyRequested_ = true;
        // Indexed with the size read afresh, as a hook may add components to this object.
        for (size_t i = 0; i < o->components_.size(); ++i) TearDown(*o->components_[i]);
    }
    for (GameObject* o : all) {
        o->MarkDead();
        for (auto& c : o->components_) c->MarkDead();
    }
    // Takes each root out of its parent's child list, so a surviving parent keeps no pointer to
    // freed memory.
    for (GameObject* r : roots) r->transform_.DetachFromParent();
    for (Component* c : comps) c->MarkDead();
    // Forces the purge, which would otherwise return early when no timer had been cancelled.
    listsDirty_ = true;
    CompactLists();
    // Free the components and objects only now that no list points at them.
    for (Component* c : comps) {
        auto& v = c->gameObject_->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !*o->lifeToken(); });
}

void Engine::DestroyImmediate(GameObject* go) {
    std::vector<GameObject*> roots{go};
    std::vector<Component*> none;
    DestroyNow(roots, none);
}

void Engine::ProcessDestroys() {
    if (destroyQueue_.empty()) return;
    // Destroys requested by hooks during this pass land in the emptied queue and wait for the next
    // one.
    std::vector<TimedDestroy> queue;
    queue.swap(destroyQueue_);
    std::vector<GameObject*> roots;
    std::vector<Component*> comps;
    for (const TimedDestroy& d : queue) {
        // The life token says whether the target still exists (a scene load may have
        // taken it already), so a queued pointer is never followed once freed.
        if (!*d.life) continue;
        if (auto* go = dynamic_cast<GameObject*>(d.target)) {
            // A destroyed parent marks its whole subtree, which it takes along.
            Transform* parent = go->transform_.parent();
            // If parent and child were both requested, only the parent becomes a root; the child
            // goes with its subtree.
            if (!parent || !parent->gameObject()->destroyRequested_) roots.push_back(go);
        } else if (auto* c = dynamic_cast<Component*>(d.target)) {
            if (!c->gameObject_->destroyRequested_) comps.push_back(c);
        }
    }
    DestroyNow(roots, comps);
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // Reads the token through the component itself, so the purge must come before the component is
    // freed.
    auto dead = [](Component* c) { return !*c->lifeToken(); };
    for (HookList* list : {&update_, &fixedUpdate_, &lateUpdate_})
        for (auto& b : *list) std::erase_if(b->items, dead);
    std::erase_if(pendingStart_, [](Component* c) { return !*c->lifeToken(); });
    std::erase_if(batch_, [](Component* c) { return !*c->lifeToken(); });
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// --- invokes ---------------------------------------------------------------------

void Engine::AddInvoke(Component* owner, std::string_view message, double delay, double rate) {
    invokes_.push_back({owner, std::string(message), Time::timeAsDouble() + delay, rate, false});
}

void Engine::CancelInvokes(const Component* owner, std::string_view message, bool all) {
    for (auto& e : invokes_)
        if (e.owner == owner && (all || e.message == message)) {
            // Only marked, because a message running inside RunInvokes may cancel timers, and
            // erasing here would shift the entries under that loop.
            e.cancelled = true;
            listsDirty_ = true;
        }
}

bool Engine::IsInvoking(const Component* owner, std::string_view message, bool any) const {
    for (auto& e : invokes_)
        if (!e.cancelled && e.owner == owner && (any || e.message == message)) return true;
    return false;
}

void Engine::RunInvokes() {
    double now = Time::timeAsDouble();
    for (size_t i = 0; i < invokes_.size(); ++i) {
        // The small tolerance keeps rounding in the summed frame times from delaying a timer by a
        // frame.
        if (invokes_[i].cancelled || now + 1e-6 < invokes_[i].at) continue;
        Component* owner = invokes_[i].owner;
        // Copied, since the message may add timers and reallocate the vector during the call.
        std::string message = invokes_[i].message;
        if (invokes_[i].rate > 0) {
            // Advances from the due time, not from now, so the rhythm does not drift. Due at 1.0
            // with rate 0.5 and run at 1.7, the next time is 1.5, which is caught up in the next
            // pass: one call per pass.
            invokes_[i].at += invokes_[i].rate;
        } else {
            invokes_[i].cancelled = true;
            listsDirty_ = true;
        }
        if (!owner->CallMessage(message))
            Log::Error("Trying to Invoke method: " + owner->type().name + "." + message +
                       " couldn't be called.");
    }
}

// --- frame ---------------------------------------------------------------------------

void Engine::RunStarts() {
    // Start may create components; they are started in the same pass.
    while (!pendingStart_.empty()) {
        startScratch_.clear();
        startScratch_.swap(pendingStart_);
        bool progressed = false;
        for (size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            if (c->destroyRequested_ || c->gameObject_->destroyRequested_) continue;
            if (!c->awoken_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) {
                // Not ready yet, so it waits for a later pass; components being destroyed were
                // dropped just above.
                pendingStart_.push_back(c);
                continue;
            }
            c->started_ = true;
            c->RefreshRunnable();
            progressed = true;
            if (c->type_->hooks.start) c->type_->hooks.start(*c);
        }
        // When a pass starts nothing, only waiting components are left, and going on would loop
        // forever.
        if (!progressed) break;
    }
}

void Engine::AddToList(HookList& list, Component* c, HookTable::BatchFn fn) {
    // One bucket per type, in the order the types first appeared, so all components of one type
    // run before those of the next.
    for (auto& b : list)
        if (b->type == c->type_) {
            b->items.push_back(c);
            return;
        }
    list.push_back(std::make_unique<HookBucket>(HookBucket{c->type_, fn, {c}}));
}

void Engine::RunList(HookList& list) {
    // Buckets are heap-held, so a hook that adds a new type cannot move the one running.
    const size_t buckets = list.size();
    for (size_t b = 0; b < buckets; ++b) {
        HookBucket& bucket = *list[b];
        // The count is fixed before the first call, so components added by a hook are left for the
        // next run.
        bucket.fn(bucket.items, bucket.items.size());
    }
}

void Engine::RunPhase(FramePhase p) {
    auto& subs = phases_[static_cast<int>(p)];
    // Indexed because a subscriber may add another, which then runs in this same phase.
    for (size_t i = 0; i < subs.size(); ++i) subs[i]->OnPhase(p);
}

void Engine::Step(double dt) {
    if (dt < 0) dt = 0;
    Time::unscaledDeltaTime_ = static_cast<float>(dt);
    // Only game time is cut and scaled. With the default limit of 1/3 s and scale 1, a 0.5 s frame
    // adds 0.5 to unscaled time but about 0.333 to game time.
    Time::deltaTime_ =
        static_cast<float>(std::min(dt, static_cast<double>(maxDeltaTime_))) * Time::timeScale_;
    Time::unscaledTime_ += dt;
    Time::time_ += Time::deltaTime_;
    ++Time::frameCount_;

    ProcessPendingLoad();
    RunPhase(FramePhase::BeginFrame);
    RunStarts();

    const double fixed = Time::fixedDeltaTime_;
    // Fixed time catches up with game time and the rest carries over: from zero, a 0.05 s frame
    // with 0.02 s steps runs two and leaves about 0.01. A step of zero or less skips the loop,
    // which could not end.
    while (fixed > 0 && Time::fixedTime_ + fixed <= Time::time_ + 1e-9) {
        Time::fixedTime_ += fixed;
        Time::inFixedStep_ = true;
        RunList(fixedUpdate_);
        RunPhase(FramePhase::FixedStep);
        ++Time::fixedStepCount_;
        routines_.FixedPass(Time::fixedStepCount_);
        Time::inFixedStep_ = false;
    }

    RunList(update_);
    routines_.FramePass(Time::time_, Time::frameCount_);
    RunInvokes();
    for (size_t i = 0; i < timedDestroys_.size(); ++i)
        if (Time::time_ + 1e-6 >= timedDestroys_[i].at) {
            // A delay of zero moves the target to the frame's queue, so it misses LateUpdate and
            // is freed below. The null target then marks the entry for erasing.
            if (*timedDestroys_[i].life) RequestDestroy(timedDestroys_[i].target, 0);
            timedDestroys_[i].target = nullptr;
        }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Audio);
    RunList(lateUpdate_);
    RunPhase(FramePhase::Draw);

    ProcessDestroys();
    routines_.Compact();
    // Needed even when nothing was destroyed, to drop timers that were cancelled or have fired.
    CompactLists();
    RunPhase(FramePhase::EndFrame);
}

// --- scenes ------------------------------------------------------------------------------

void Engine::RequestLoad(int buildIndex) {
    // Only remembered here; a later request before the load replaces it.
    pendingLoad_ = buildIndex;
}

Scene Engine::SceneByHandle(int handle) const {
    if (handle == persistentScene_.handle) return persistentScene_;
    if (handle == activeScene_.handle) return activeScene_;
    return Scene{};
}

void Engine::ProcessPendingLoad() {
    if (pendingLoad_ < 0) return;
    int index = pendingLoad_;
    // Cleared before the work, so a load requested by a hook of the new scene is kept for the next
    // call.
    pendingLoad_ = -1;
    if (index >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(index) +
                   " couldn't be loaded because it is not in the build list");
        return;
    }
    if (!sceneSource_) {
        fatalError_ = "no scene source is installed";
        return;
    }
    const std::string& name = buildList_[static_cast<size_t>(index)];
    std::string error;
    std::unique_ptr<PreparedScene> prepared = sceneSource_->Prepare(name, error);
    if (!prepared) {
        // The old scene stays as it was: a broken scene never starts half-built.
        fatalError_ = error.empty() ? "scene '" + name + "' could not be loaded" : error;
        Log::Error(fatalError_);
        return;
    }

    for (auto& e : services_) e.service->OnSceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->sceneHandle_ != kPersistentHandle && !o->transform_.parent())
            roots.push_back(o.get());
    std::vector<Component*> none;
    DestroyNow(roots, none);

    Scene previous = activeScene_;
    loadingScene_ = Scene{nextSceneHandle_++, name, index};
    // The batch holds back Awake until every object of the scene exists.
    BeginBatch();
    prepared->Instantiate();
    EndBatch();
    // Changed only after the batch closes, so Awake and OnEnable still see the old scene as
    // active, while objects they create join the new one.
    activeScene_ = loadingScene_;
    loadingScene_ = Scene{};
    Time::levelLoadTime_ = Time::time_;
    for (auto& e : services_) e.service->OnSceneLoaded();
    activeSceneChanged.Invoke(previous, activeScene_);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Current().objects())
        if (o->sceneHandle() == handle && !o->transform()->parent() && o->isAlive())
            out.push_back(o.get());
    return out;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list");
        return;
    }
    Engine::Current().RequestLoad(index);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return;
    }
    Engine::Current().RequestLoad(buildIndex);
}

Scene SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().buildList().size());
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    const auto& list = Engine::Current().buildList();
    // The match is exact, and the first of two equal names wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace host
