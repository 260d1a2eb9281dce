// libFuzzer target over the input-timeline parser: any input must be read or refused
// with an error, and a refused timeline holds no events.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "host/backend/headless/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::headless::InputTimeline timeline;
    std::string error;
    const bool ok =
        timeline.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!ok && (error.empty() || timeline.eventCount() != 0)) {
        std::fprintf(stderr, "refused without a reason or with events left\n");
        __builtin_trap();
    }
    if (ok) (void)timeline.duration();
    return 0;
}
