/*
 * Translates story positions between numbers and names through one table, which also feeds the
 * save format's enumeration description.
 */
#include "flow/save/StoryStates.h"

#include <array>

namespace {

// Must agree with the enum by hand: a value missing here has no name, and names are matched as
// spelled, "HouseTwelfe" included.
constexpr std::array<host::nrbf::EnumName, 18> kNames{{
    {-5, "None"},
    {-2, "PreForest"},
    {-1, "Forest"},
    {0, "ForestKey"},
    {1, "HouseOne"},
    {2, "HouseTwo"},
    {3, "HouseThree"},
    {4, "HouseFour"},
    {5, "HouseFive"},
    {6, "HouseSix"},
    {7, "HouseSeven"},
    {8, "HouseEight"},
    {9, "HouseNine"},
    {10, "HouseTen"},
    {11, "HouseEleven"},
    {12, "HouseTwelfe"},
    {13, "HouseThirteen"},
    {15, "End"},
}};

}  // namespace

std::span<const host::nrbf::EnumName> StoryStatesNames() {
    return kNames;
}

const host::nrbf::EnumDesc& StoryStatesNrbf() {
    static const host::nrbf::EnumDesc desc{"StoryStates", kNames};
    return desc;
}

// HouseTwo becomes 2 and yields "HouseTwo"; 14 has no entry and yields nullopt.
std::optional<std::string_view> StoryStatesName(StoryStates value) {
    return StoryStatesNrbf().NameOf(static_cast<int32_t>(value));
}

std::optional<StoryStates> StoryStatesFromName(std::string_view name) {
    const auto value = StoryStatesNrbf().ValueOf(name);
    if (!value) return std::nullopt;
    return static_cast<StoryStates>(*value);
}
