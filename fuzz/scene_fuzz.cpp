// libFuzzer target over the scene parser with every component of the game registered:
// any input must be read or refused with an error that names the file and a place;
// nothing may throw, crash or leak. Prefab uses read the shipped prefabs. The scene
// reader's JSON index must accept exactly the texts the document parser accepts.
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/core/AssetCache.h"
#include "host/core/Engine.h"
#include "host/reflect/JsonScan.h"
#include "host/scenefile/SceneFiles.h"

namespace {

host::Engine* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = new host::Engine();  // lives for the whole run, as the game's does
    host::AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    host::json_text::JsonScan scan;
    if (scan.Scan(text, "", error) != nlohmann::json::accept(text)) {
        std::fprintf(stderr, "the JSON index and the document parser disagree: %s\n",
                     error.c_str());
        __builtin_trap();
    }
    auto prepared =
        host::scenefile::PrepareSceneText(text, "scenes/F.json", DUNMOOR_CONTENT_DIR, error);
    if (!prepared && error.find(": ") == std::string::npos) {
        std::fprintf(stderr, "a refused scene without a place: %s\n", error.c_str());
        __builtin_trap();
    }
    return 0;
}
