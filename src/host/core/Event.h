#pragma once
// A list of callbacks with stable ids; removing one while the event fires is safe.
#include <functional>
#include <vector>

namespace host {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    int Connect(Fn fn) {
        entries_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void Disconnect(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
    }
    void Invoke(Args... args) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].fn) {
                auto fn = entries_[i].fn;  // the callback may disconnect itself
                fn(args...);
            }
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int next_ = 1;
};

}  // namespace host
