#pragma once
// Timed routines as C++20 coroutines, owned by a component.
//
//   host::Routine Door::Close() {
//       co_await host::Seconds(0.5f);   // scaled game time
//       ...
//   }
//   StartRoutine("Close", Close());    // runs to the first wait at once
//
// Waits: Seconds, NextFrame, Until(pred), While(pred), FixedStep, and awaiting
// another Routine (which then runs as part of this one). Every wait lasts at
// least until the next frame's routine pass, except awaiting a routine that ends
// in its first step. A routine ends when it returns, when it is stopped (by name,
// by handle or all of the owner's), when its owner is destroyed, or when the
// owner's object is deactivated. Disabling the component alone does not stop it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace host {

class Component;
struct RoutineEntry;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, Until, While, FixedStep, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // Seconds: resume at or after this game time
        int frame = 0;     // frame in which the wait began
        std::function<bool()> pred;
        RoutineEntry* entry = nullptr;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over (to the scheduler).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    /// Awaiting a routine runs it as part of the awaiting one, to its end.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle h_;
};

/// Wait this many seconds of scaled game time.
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Wait for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Wait until the predicate holds (checked once per frame, from the next frame on).
struct Until {
    std::function<bool()> pred;
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Wait while the predicate holds (checked once per frame, from the next frame on).
struct While {
    std::function<bool()> pred;
    explicit While(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Wait for the end of the next physics step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Identifies one started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// One live routine in the scheduler.
struct RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    uint64_t id = 0;
    RoutineEntry* parent = nullptr;  // the routine awaiting this one
    RoutineEntry* child = nullptr;   // the routine this one awaits
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

}  // namespace host
