#pragma once
// The range checks of scene values, shared by the object and the field readers.
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/reflect/JsonScan.h"

namespace host::scenefile {

// A whole number that fits 32 bits (JSON also has unsigned 64-bit numbers).
inline bool Int32Of(json_text::JsonValue v, int32_t& out) {
    if (v.is_number_unsigned()) {
        if (v.AsUint64() > uint64_t{INT32_MAX}) return false;
        out = static_cast<int32_t>(v.AsUint64());
        return true;
    }
    if (!v.is_number_integer()) return false;
    const int64_t i = v.AsInt64();
    if (i < INT32_MIN || i > INT32_MAX) return false;
    out = static_cast<int32_t>(i);
    return true;
}

// A finite number that a float holds (1e39 does not).
inline bool FloatOf(json_text::JsonValue v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.AsDouble();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// An array of `minN` to `maxN` such numbers into `out`.
inline bool NumberArray(json_text::JsonValue v, std::size_t minN, std::size_t maxN, float* out) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    std::size_t i = 0;
    for (json_text::JsonValue e : v)
        if (!FloatOf(e, out[i++])) return false;
    return true;
}

}  // namespace host::scenefile
