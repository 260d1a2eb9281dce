// Installs the animation module's content loaders in the asset cache.
#include "host/animation/AnimationClip.h"
#include "host/animation/AnimatorController.h"
#include "host/core/AssetCache.h"

namespace host {

void RegisterAnimationAssetLoaders() {
    AssetCache& cache = AssetCache::Get();
    if (!cache.HasLoader("AnimationClip"))
        cache.RegisterLoader("AnimationClip", [](const std::string& path, std::string& error) {
            return std::unique_ptr<Asset>(LoadAnimationClip(path, error));
        });
    if (!cache.HasLoader("AnimatorController"))
        cache.RegisterLoader("AnimatorController", [](const std::string& path, std::string& error) {
            return std::unique_ptr<Asset>(LoadAnimatorController(path, error));
        });
}

namespace {
// Scene files may name clips before any player exists.
[[maybe_unused]] const bool registered = (RegisterAnimationAssetLoaders(), true);
}  // namespace

}  // namespace host
