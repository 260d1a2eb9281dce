/*
 * Draws one small ImGui window of label and value rows. DrawDebugOverlay reads the engine, the
 * clock and the tagged player afresh on each call and takes drawing figures from the caller's
 * FrameStats. Numbers go through Format and then Row; rows from the status callback land between
 * the player and the drawing figures.
 */
#include "host/backend/desktop/DebugOverlay.h"

#include <imgui.h>

#include <cstdio>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"

namespace host::desktop {

namespace {

// Text goes out unformatted, so a percent sign in a scene name or status value is drawn as it is.
void Row(const char* label, const std::string& value) {
    ImGui::TextUnformatted(label);
    ImGui::SameLine(110);
    ImGui::TextUnformatted(value.c_str());
}

// The arguments reach snprintf as doubles, so `fmt` may use only floating-point conversions, at
// most three; counts are cast and printed with %.0f. Text past 95 characters is cut.
std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

void DrawDebugOverlay(Engine& engine, const FrameStats& stats, const StatusLines& status) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.7f);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
    // ImGui wants End after Begin even when Begin returns false for a collapsed window.
    if (!ImGui::Begin("Debug (F1)", nullptr, flags)) {
        ImGui::End();
        return;
    }
    const double ms = stats.smoothSeconds * 1000.0;
    Row("frame", Format("%.2f ms (%.0f fps), last %.2f ms", ms, ms > 0 ? 1000.0 / ms : 0.0,
                        stats.frameSeconds * 1000.0));
    Row("game time", Format("%.2f s, frame %.0f, scale %.2f", Time::timeAsDouble(),
                            static_cast<double>(Time::frameCount()), Time::timeScale()));
    Row("routines", std::to_string(engine.routines().liveCount()));
    Row("objects", std::to_string(engine.objects().size()));
    const Scene scene = engine.activeScene();
    Row("scene", scene.name.empty()
                     ? std::string("(none)")
                     : scene.name + " (build " + std::to_string(scene.buildIndex) + ")");
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        const Vector3 p = player->transform()->position();
        Row("player", Format("%.2f, %.2f, %.2f", p.x, p.y, p.z));
    } else {
        Row("player", "(none)");
    }
    // An empty std::function would throw when called, so a game without status rows skips this.
    if (status) {
        std::vector<std::pair<std::string, std::string>> rows;
        status(rows);
        for (auto& [label, value] : rows) Row(label.c_str(), value);
    }
    Row("drawn",
        Format("%.0f triangles, %.0f interface items", static_cast<double>(stats.triangles),
               static_cast<double>(stats.interfaceItems)));
    Row("scene", Format("%.0f meshes in view, %.0f lights", static_cast<double>(stats.meshes),
                        static_cast<double>(stats.lights)));
    Row("sound", stats.sound ? "OpenAL" : "none (silent)");
    ImGui::End();
}

}  // namespace host::desktop
