#pragma once
// A small id -> value map for the parser. Internal to host/storage.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace host::nrbf {

// Id -> value for the few libraries and class layouts of a stream: a small inline list
// (no allocation for ordinary files), a hash map once a hostile stream makes it long.
template <class V>
class IdMap {
public:
    const V* Find(std::int32_t id) const {
        if (!hashed_.empty()) {
            const auto it = hashed_.find(id);
            return it == hashed_.end() ? nullptr : &it->second;
        }
        for (std::size_t i = 0; i < count_; ++i) {
            if (flat_[i].first == id) return &flat_[i].second;
        }
        return nullptr;
    }
    bool Insert(std::int32_t id, V value) {
        if (Find(id) != nullptr) return false;
        if (hashed_.empty() && count_ < flat_.size()) {
            flat_[count_++] = {id, value};
            return true;
        }
        if (hashed_.empty()) hashed_.insert(flat_.begin(), flat_.end());
        hashed_.emplace(id, value);
        return true;
    }

private:
    std::array<std::pair<std::int32_t, V>, 8> flat_{};
    std::size_t count_ = 0;
    std::unordered_map<std::int32_t, V> hashed_;
};

}  // namespace host::nrbf
