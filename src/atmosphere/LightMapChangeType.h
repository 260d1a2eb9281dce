#pragma once
#include <cstdint>

/// What a LightMapingScript does to its object when it is created.
enum class LightMapChangeType : int32_t {
    Replace = 0,
    SpezificPos = 1,
    SpezificPosAndDesOther = 2,
    SpezificRot = 3,
    None = 4
};
