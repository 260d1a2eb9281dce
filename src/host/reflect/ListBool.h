#pragma once
// A bool for described lists: std::vector<bool> packs its elements into bits, which
// have no address, so a list of flags is a std::vector<ListBool>. It reads and
// writes as a plain bool, in scene files too.
#include <type_traits>

namespace host {

struct ListBool {
    bool value = false;
    ListBool() = default;
    ListBool(bool v) : value(v) {}
    operator bool() const { return value; }
};
// Described fields hand out its address as the address of a bool.
static_assert(std::is_standard_layout_v<ListBool> && sizeof(ListBool) == sizeof(bool));

}  // namespace host
