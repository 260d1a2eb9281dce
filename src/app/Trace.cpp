#include "app/Trace.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "host/core/Text.h"
#include "host/core/Time.h"

bool Trace::Open(const std::string& path, std::ostream* console, std::string& error) {
    console_ = console;
    if (path.empty()) return true;
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        error = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

void Trace::Emit(nlohmann::json j, const std::string& consoleLine) {
    // Names and paths may come from damaged files: the trace writes them safely and
    // never ends the run, whatever they hold.
    double t = host::Time::timeAsDouble();
    j["time"] = std::round(t * 1000.0) / 1000.0;
    j["frame"] = host::Time::frameCount();
    if (file_.is_open()) {
        try {
            file_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        } catch (const std::exception&) {
            file_.clear();  // a failed write loses this line, not the run
        }
    }
    if (console_ && !consoleLine.empty()) {
        std::ostringstream line;
        line << "[" << std::fixed << std::setprecision(2) << std::setw(7) << t << "] "
             << host::text::SafeUtf8(consoleLine) << '\n';
        *console_ << line.str() << std::flush;
    }
}

void Trace::SceneLoaded(const std::string& name, int buildIndex) {
    Emit({{"event", "scene"}, {"name", name}, {"buildIndex", buildIndex}},
         "scene " + name + " (" + std::to_string(buildIndex) + ")");
}

void Trace::GameState(const std::string& state) {
    Emit({{"event", "state"}, {"state", state}}, "game state " + state);
}

void Trace::Darkness(bool on) {
    Emit({{"event", "darkness"}, {"on", on}}, on ? "darkness falls" : "darkness lifts");
}

void Trace::StoryState(const std::string& name, int value) {
    Emit({{"event", "story"}, {"state", name}, {"value", value}},
         "story " + name + " (" + std::to_string(value) + ")");
}

void Trace::LogLine(const std::string& level, const std::string& text) {
    Emit({{"event", "log"}, {"level", level}, {"text", text}}, level + ": " + text);
}

void Trace::FileWritten(const std::string& path) {
    Emit({{"event", "file"}, {"path", path}}, "saved " + path);
}

void Trace::Teleport(float x, float y, float z) {
    auto r = [](float v) { return std::round(v * 100.0) / 100.0; };
    std::ostringstream where;
    where << std::fixed << std::setprecision(1) << "(" << x << ", " << y << ", " << z << ")";
    Emit({{"event", "teleport"}, {"position", {r(x), r(y), r(z)}}},
         "the enemy appears at " + where.str());
}

void Trace::End(int frames, double seconds) {
    Emit({{"event", "end"}, {"frames", frames}, {"seconds", std::round(seconds * 1000.0) / 1000.0}},
         "end after " + std::to_string(frames) + " frames");
}

namespace {

nlohmann::json Vec(const float v[3]) {
    auto r = [](float f) { return std::round(f * 1000.0) / 1000.0; };
    return nlohmann::json::array({r(v[0]), r(v[1]), r(v[2])});
}

}  // namespace

void Trace::Sound(const std::string& clip, const std::string& path, int source, bool oneShot) {
    Emit({{"event", "sound"},
          {"clip", clip},
          {"path", path},
          {"source", source},
          {"oneShot", oneShot}},
         std::string(oneShot ? "one-shot " : "sound ") + clip + " on " + path);
}

void Trace::Active(const std::string& path, bool on) {
    Emit({{"event", "active"}, {"path", path}, {"active", on}},
         (on ? "switched on " : "switched off ") + path);
}

void Trace::Life(float life) {
    const double rounded = std::round(life * 10.0) / 10.0;
    std::ostringstream text;
    text << "life " << rounded;
    Emit({{"event", "life"}, {"life", rounded}}, text.str());
}

void Trace::Interact(const std::string& path, const std::string& kind, const std::string& outcome,
                     const char* reason) {
    nlohmann::json j{{"event", "interact"}, {"path", path}, {"kind", kind}, {"outcome", outcome}};
    std::string line = "interaction " + path + " (" + kind + ") " + outcome;
    if (reason) {
        j["reason"] = reason;
        line += std::string(": ") + reason;
    }
    Emit(std::move(j), line);
}

void Trace::Advert(const std::string& step) {
    Emit({{"event", "advert"}, {"step", step}}, "advert " + step);
}

void Trace::Sample(const float player[3], const float view[3], const float* enemy) {
    nlohmann::json j{{"event", "sample"}, {"player", Vec(player)}, {"view", Vec(view)}};
    j["enemy"] = enemy ? Vec(enemy) : nlohmann::json(nullptr);
    if (file_) Emit(std::move(j), {});
}

void Trace::Autoplay(const std::string& chapter, int step, int of, const std::string& what,
                     const std::string& outcome, const std::string& detail) {
    nlohmann::json j{{"event", "autoplay"}, {"chapter", chapter}, {"step", step}, {"of", of},
                     {"what", what},        {"outcome", outcome}};
    if (!detail.empty()) j["detail"] = detail;
    std::string line = "autoplay " + chapter + " ";
    if (of > 0) line += std::to_string(step) + "/" + std::to_string(of) + " ";
    line += what + ": " + outcome;
    if (!detail.empty()) line += " (" + detail + ")";
    Emit(std::move(j), line);
}
