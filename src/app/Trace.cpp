#include "app/Trace.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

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
    double t = host::Time::timeAsDouble();
    j["time"] = std::round(t * 1000.0) / 1000.0;
    j["frame"] = host::Time::frameCount();
    if (file_) file_ << j.dump() << '\n';
    if (console_) {
        std::ostringstream line;
        line << "[" << std::fixed << std::setprecision(2) << std::setw(7) << t << "] "
             << consoleLine << '\n';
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

void Trace::End(int frames, double seconds) {
    Emit({{"event", "end"}, {"frames", frames}, {"seconds", std::round(seconds * 1000.0) / 1000.0}},
         "end after " + std::to_string(frames) + " frames");
}
