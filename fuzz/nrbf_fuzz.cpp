// libFuzzer target over the MS-NRBF reader, for both save records. Any input must either
// fail cleanly or decode to a record that survives an encode and decode unchanged.
#include <cstdint>
#include <cstdio>
#include <span>

#include "flow/save/SaveFiles.h"

namespace {

template <class T>
void Check(std::span<const std::uint8_t> bytes, bool skipUnknown) {
    host::nrbf::ReadOptions options;
    options.maxObjects = 1u << 16;
    options.skipUnknownMembers = skipUnknown;
    T record{};
    if (!host::nrbf::Decode(bytes, record, options)) return;
    const auto again = EncodeSaveRecord(record);
    T back{};
    const auto status = host::nrbf::Decode(again, back);
    if (!status || !(back == record)) {
        std::fprintf(stderr, "re-encoded record does not read back: %s\n",
                     status.ToString().c_str());
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check<PrioGameData>(bytes, false);
    Check<TheSaveGame>(bytes, false);
    Check<PrioGameData>(bytes, true);
    Check<TheSaveGame>(bytes, true);
    const host::nrbf::ClassDesc* known[] = {&PrioGameData::NrbfClass(), &TheSaveGame::NrbfClass()};
    (void)host::nrbf::RootClassName(bytes, known);
    return 0;
}
