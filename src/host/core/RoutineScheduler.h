#pragma once
// Runs the live routines of the engine. Entries are kept in start order; a pass
// resumes every routine whose wait is over, including those started during the
// pass only once their own waits end (never in the frame they waited in).
#include <memory>
#include <string_view>
#include <vector>

#include "host/core/Routine.h"

namespace host {

class RoutineScheduler {
public:
    ~RoutineScheduler();

    /// Runs `r` to its first wait and keeps it if it did not end there.
    RoutineHandle Start(Component* owner, std::string_view name, Routine r);
    /// Starts `child` for the routine `parent` that awaits it; true when the child is still
    /// running.
    bool StartChild(RoutineEntry* parent, Routine::Handle child);

    void Stop(RoutineHandle h);
    /// Stops the owner's routines that were started under `name` (and only those).
    void StopNamed(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    int CountNamed(const Component* owner, std::string_view name) const;
    int liveCount() const;

    /// Resumes routines waiting for time, frames or predicates.
    void FramePass(double now, int frame);
    /// Resumes routines waiting for the physics step `step` that just ended.
    void FixedPass(int step);
    /// Frees finished entries.
    void Compact();
    /// Destroys everything (engine shutdown).
    void Clear();

private:
    void Resume(RoutineEntry& e);
    void Finish(RoutineEntry& e);
    void Cancel(RoutineEntry& e);
    RoutineEntry* Find(uint64_t id) const;

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace host
