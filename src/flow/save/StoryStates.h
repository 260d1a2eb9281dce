#pragma once
// Where the story stands; saved in PrioGameData::storyToLoad. The numbers are part of
// the save format. 14 has no name, but a file may still hold it (and keeps it).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/storage/nrbf/Description.h"

enum class StoryStates : int32_t {
    None = -5,
    PreForest = -2,
    Forest = -1,
    ForestKey = 0,
    HouseOne = 1,
    HouseTwo,
    HouseThree,
    HouseFour,
    HouseFive,
    HouseSix,
    HouseSeven,
    HouseEight,
    HouseNine,
    HouseTen,
    HouseEleven,
    HouseTwelfe,
    HouseThirteen,
    End = 15,
};

/// Every named value, in declaration order.
std::span<const host::nrbf::EnumName> StoryStatesNames();
/// The name of a value; nullopt for values without one (such as 14).
std::optional<std::string_view> StoryStatesName(StoryStates value);
std::optional<StoryStates> StoryStatesFromName(std::string_view name);
/// The enumeration as the save files declare it.
const host::nrbf::EnumDesc& StoryStatesNrbf();
