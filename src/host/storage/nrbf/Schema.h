#pragma once
// Member layouts for records that come without member types (TypesWhenNeeded), taken
// from the descriptions the reader was given. Internal to host/storage.
#include <span>
#include <string_view>

#include "host/storage/nrbf/Graph.h"

namespace host::nrbf {

/// Looks a class up among `roots` and everything they contain (classes, enums, the
/// List`1 of each listed class). `roots` must outlive the search.
struct SchemaSearch {
    std::span<const ClassDesc* const> roots;

    StorageStatus operator()(std::string_view className, std::span<MemberInfo> members) const;
};

}  // namespace host::nrbf
