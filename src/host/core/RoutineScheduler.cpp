/*
 * Owns the started coroutines and carries each from one wait to the next. Start and StartChild
 * append an entry and run it to its first suspension; FramePass and FixedPass later resume those
 * whose wait is over. When a coroutine ends, Finish destroys its frame and hands control to the
 * parent that awaits it, while Cancel works down through the children first. Ended entries stay in
 * the list, marked done, until Compact or Clear removes them, so pointers and indices hold while
 * routines run.
 */
#include "host/core/RoutineScheduler.h"

#include <algorithm>

namespace host {

namespace {
// Game time is summed from float frame steps; allow for rounding so that a wait
// of 1 s ends after exactly 60 frames of 1/60 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, std::string_view name, Routine r) {
    // An empty routine yields a handle with id 0, which no entry has because ids start at 1.
    if (!r.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = r.Release();
    entry->owner = owner;
    entry->name = std::string(name);
    entry->id = nextId_++;
    // Set before the first resume: a co_await on another routine in the first step already looks
    // up its parent entry here.
    entry->handle.promise().entry = entry.get();
    RoutineEntry* e = entry.get();
    entries_.push_back(std::move(entry));
    Resume(*e);
    // The entry can be read even if the routine has just ended, since Finish only marks it done.
    return RoutineHandle{e->id};
}

bool RoutineScheduler::StartChild(RoutineEntry* parent, Routine::Handle child) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = child;
    // Owner and name come from the parent, so StopAll finds the child too, and CountNamed must
    // skip it to count the pair once.
    entry->owner = parent->owner;
    entry->name = parent->name;
    entry->id = nextId_++;
    entry->parent = parent;
    child.promise().entry = entry.get();
    RoutineEntry* e = entry.get();
    entries_.push_back(std::move(entry));
    parent->child = e;
    // No pass handles this kind, so the parent sleeps until Finish of the child resumes it.
    parent->handle.promise().wait = WaitKind::Child;
    Resume(*e);
    if (e->done) {
        // Ended in its first step: the parent goes on without suspending.
        parent->child = nullptr;
        parent->handle.promise().wait = WaitKind::None;
        return false;
    }
    return true;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    if (e.done) return;
    e.running = true;
    e.handle.promise().wait = WaitKind::None;
    e.handle.resume();
    e.running = false;
    // A routine that was stopped during its own step is destroyed only here, after it has
    // suspended; destroying a frame that is still executing is undefined behaviour.
    if (e.cancelled || e.handle.done()) Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (e.done) return;
    // Marked before the frame is destroyed: destructors of its locals may call back into the
    // scheduler, and the done checks then turn a second Finish or Cancel away.
    e.done = true;
    dirty_ = true;
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    RoutineEntry* parent = e.parent;
    e.parent = nullptr;
    // A child stopped on its own takes its parent down with it. After a normal end the parent is
    // resumed, unless it is still running: then the child ended inside StartChild, which lets the
    // parent go on by returning false.
    if (parent && parent->child == &e) {
        parent->child = nullptr;
        if (e.cancelled) {
            Cancel(*parent);
        } else if (!parent->done && !parent->running) {
            Resume(*parent);
        }
    }
}

void RoutineScheduler::Cancel(RoutineEntry& e) {
    if (e.done) return;
    e.cancelled = true;
    if (e.child) {
        RoutineEntry* c = e.child;
        e.child = nullptr;
        // Both links are cut first, so that finishing the child does not reach back and cancel
        // this parent again.
        c->parent = nullptr;
        Cancel(*c);
    }
    // A routine on the call stack is freed once it suspends (see Resume).
    if (!e.running) Finish(e);
}

RoutineEntry* RoutineScheduler::Find(uint64_t id) const {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (RoutineEntry* e = Find(h.id)) Cancel(*e);
}

void RoutineScheduler::StopNamed(const Component* owner, std::string_view name) {
    // Indexed rather than iterated, as destroying a frame can run code that appends entries and
    // reallocates the vector.
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        // A child is stopped through its parent, which shares its name.
        if (!e.done && e.owner == owner && !e.parent && e.name == name) Cancel(e);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (!e.done && e.owner == owner) Cancel(e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    RoutineEntry* e = Find(h.id);
    // A routine stopped from inside its own step still counts as running until it suspends.
    return e && !e->done;
}

int RoutineScheduler::CountNamed(const Component* owner, std::string_view name) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](auto& e) {
        return !e->done && e->owner == owner && !e->parent && e->name == name;
    }));
}

int RoutineScheduler::liveCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->done; }));
}

void RoutineScheduler::FramePass(double now, int frame) {
    // Routines started during the pass are appended and looked at too; their
    // waits began in this frame, so none of them resumes before the next one.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Refers to the heap entry, not to the vector slot, so it stays valid when a resumed
        // routine starts others.
        RoutineEntry& e = *entries_[i];
        if (e.done || e.running) continue;
        auto& p = e.handle.promise();
        // A wait begun in frame 12 is first looked at in frame 13, even if its time is already up.
        if (p.frame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            // With a deadline of 10.5, a clock at 10.4999995 is enough, since the slack lifts it
            // just past the deadline.
            case WaitKind::Seconds: ready = now + kTimeSlack >= p.until; break;
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Until: ready = p.pred(); break;
            case WaitKind::While: ready = !p.pred(); break;
            default: break;
        }
        if (ready) Resume(e);
    }
}

void RoutineScheduler::FixedPass(int step) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.done || e.running) continue;
        auto& p = e.handle.promise();
        // A wait begun when the count was 7 ends in the pass for step 8, not in one for step 7.
        if (p.wait == WaitKind::FixedStep && p.frame < step) Resume(e);
    }
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Must not run during a pass or while a routine is on the call stack: both hold references to
    // entries and rely on their positions.
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return e->done; });
}

void RoutineScheduler::Clear() {
    // Frames are destroyed directly instead of through Finish, which would resume waiting parents.
    for (auto& e : entries_)
        if (!e->done && e->handle) {
            e->handle.destroy();
            e->handle = {};
            e->done = true;
        }
    entries_.clear();
}

}  // namespace host
