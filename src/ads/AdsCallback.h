#pragma once
// What waits for an advert flow to end: a list of parameterless steps, combined by
// appending and run in list order.
//
// A step may be bound to a scene object (a component and one of its operations, or
// any callable with the object that owns it): it is dropped, never called, once that
// object is gone, so a flow that outlives its chapter never reaches into it.
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "host/core/Object.h"

class AdsCallback {
public:
    class Entry {
    public:
        Entry() = default;
        /// A step that lives as long as whatever it captures (not bound to an object).
        template <class F>
        requires std::invocable<F&> &&(!std::same_as<std::remove_cvref_t<F>, Entry>)Entry(F&& _fn)
            : fn(std::forward<F>(_fn)) {}
        /// A step dropped once `_owner` is destroyed.
        template <class F>
        requires std::invocable<F&> Entry(const host::Object* _owner, F&& _fn)
            : fn(std::forward<F>(_fn)), life(_owner ? _owner->lifeToken() : nullptr), bound(true) {}
        /// `_owner->_method()`, dropped once `_owner` is destroyed.
        template <class C>
        requires std::derived_from<C, host::Object> Entry(C* _owner, void (C::*_method)())
            : Entry(_owner, [_owner, _method] { (_owner->*_method)(); }) {}

        /// There is something to run: a step, and its object (if bound) still alive.
        explicit operator bool() const { return fn && (!bound || (life && *life)); }
        void operator()() const {
            if (*this) fn();
        }

    private:
        std::function<void()> fn;
        std::shared_ptr<const bool> life;
        bool bound = false;
    };

    AdsCallback() = default;
    AdsCallback(std::initializer_list<Entry> _entries) : entries(_entries) {}
    /// One step.
    template <class F>
    requires std::invocable<F&> &&
        (!std::same_as<std::remove_cvref_t<F>, AdsCallback>)AdsCallback(F&& _fn)
        : entries{Entry(std::forward<F>(_fn))} {}
    AdsCallback(const std::vector<std::function<void()>>& _fns)
        : entries(_fns.begin(), _fns.end()) {}

    /// Combining appends.
    AdsCallback& operator+=(const AdsCallback& _other) {
        entries.insert(entries.end(), _other.entries.begin(), _other.entries.end());
        return *this;
    }
    void push_back(Entry _entry) { entries.push_back(std::move(_entry)); }
    void clear() { entries.clear(); }
    bool empty() const { return entries.empty(); }
    size_t size() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    /// Runs every step whose object is still there, in list order.
    void Run() const {
        for (const Entry& e : entries) e();
    }

private:
    std::vector<Entry> entries;
};
