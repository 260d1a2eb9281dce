/*
 * Lets coroutines wait without blocking a thread. Each timed or conditional wait writes its kind,
 * its deadline or predicate and a frame or step number into the promise, then leaves the coroutine
 * suspended for a scheduler to poll. Awaiting another routine goes to the engine's scheduler
 * instead, which runs it as a child. Until it is released, a frame belongs to one Routine object,
 * which destroys it.
 */
#include "host/core/Routine.h"

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

namespace host {

void Routine::promise_type::unhandled_exception() {
    // No exception may escape a frame: the routine ends and the log says why.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineEntry* entry = parent.promise().entry;
    if (!entry) {
        // Awaited outside the scheduler (should not happen): run the child inline to completion.
        child.destroy();
        return false;
    }
    // True keeps the parent suspended; false makes it go on at once, because the child has already
    // ended.
    return Engine::Current().routines().StartChild(entry, child);
}

void Seconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // An absolute deadline: waiting 0.5 s at time 10.0 stores 10.5.
    p.until = Time::timeAsDouble() + seconds;
    p.frame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.frame = Time::frameCount();
}

void Until::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.pred = std::move(pred);
    p.frame = Time::frameCount();
}

void While::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::While;
    p.pred = std::move(pred);
    p.frame = Time::frameCount();
}

void FixedStep::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::FixedStep;
    // Counts physics steps, not frames, so it is compared with the step given to FixedPass.
    p.frame = Time::fixedStepCount();
}

}  // namespace host
