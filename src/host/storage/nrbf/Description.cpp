/*
 * Looks up names and values in the descriptions by linear scan and numbers each class description
 * as it is constructed. If an entry repeats, the first one wins. A miss gives nullopt or -1,
 * because 0 is both a possible value and a valid index.
 */
#include "host/storage/nrbf/Description.h"

#include <atomic>

namespace host::nrbf {

const char* MemberKindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::Int32: return "Int32";
        case MemberKind::Bool: return "Boolean";
        case MemberKind::String: return "String";
        case MemberKind::Enum: return "enumeration";
        case MemberKind::Class: return "class";
        case MemberKind::List: return "List";
    }
    return "?";
}

std::optional<std::string_view> EnumDesc::NameOf(std::int32_t value) const {
    for (const EnumName& n : names) {
        if (n.value == value) return n.name;
    }
    return std::nullopt;
}

std::optional<std::int32_t> EnumDesc::ValueOf(std::string_view name) const {
    for (const EnumName& n : names) {
        if (n.name == name) return n.value;
    }
    return std::nullopt;
}

ClassDesc::ClassDesc(std::string name, std::vector<MemberDesc> members, const void* typeTag,
                     ResetFn reset)
    : name_(std::move(name)), members_(std::move(members)), typeTag_(typeTag), reset_(reset) {
    // Atomic, so that descriptions built on different threads get different numbers. Relaxed order
    // is enough, as only uniqueness matters.
    static std::atomic<std::uint64_t> next{1};
    serial_ = next.fetch_add(1, std::memory_order_relaxed);
}

int ClassDesc::IndexOf(std::string_view memberName) const {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace host::nrbf
