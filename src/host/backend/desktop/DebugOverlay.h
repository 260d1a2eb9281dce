#pragma once
// The F1 overlay: how the frame goes (time, routines, drawing) and where the game
// is (scene, player, and whatever the game adds through status lines).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {
class Engine;
}

namespace host::desktop {

/// (label, value) rows the game adds to the overlay, asked for once per drawn frame.
using StatusLines = std::function<void(std::vector<std::pair<std::string, std::string>>&)>;

struct FrameStats {
    double frameSeconds = 0;   ///< the last frame's real time
    double smoothSeconds = 0;  ///< a running average, for a readable number
    size_t triangles = 0;
    size_t interfaceItems = 0;
    size_t meshes = 0, lights = 0;  ///< mesh renderers drawn, lights in use
    bool sound = false;             ///< a sound device is open
};

/// Between ImGui::NewFrame and ImGui::Render.
void DrawDebugOverlay(Engine& engine, const FrameStats& stats, const StatusLines& status);

}  // namespace host::desktop
