#pragma once
// What a playtester follows during a run: printed for a watcher and, with
// --trace, written as one JSON object per line.
#include <fstream>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

class Trace {
public:
    /// `console` may be null (quiet); `path` empty for no trace file.
    bool Open(const std::string& path, std::ostream* console, std::string& error);
    void SceneLoaded(const std::string& name, int buildIndex);
    void GameState(const std::string& state);
    void StoryState(const std::string& name, int value);
    void LogLine(const std::string& level, const std::string& text);
    void FileWritten(const std::string& path);
    void Darkness(bool on);
    void End(int frames, double seconds);

private:
    void Emit(nlohmann::json j, const std::string& consoleLine);
    std::ofstream file_;
    std::ostream* console_ = nullptr;
};
