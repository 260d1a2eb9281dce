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
    /// The enemy jumped to a new place.
    void Teleport(float x, float y, float z);
    void End(int frames, double seconds);
    /// A sound started on the object at `path`: its clip, which source of the object
    /// (0 for the first), and whether it is a one-shot.
    void Sound(const std::string& clip, const std::string& path, int source, bool oneShot);
    /// A game component switched the object at `path` on or off.
    void Active(const std::string& path, bool on);
    /// The player's life changed by more than 1 since it was last told.
    void Life(float life);
    /// A use, refusal (with its reason), remote use or reset of an interaction.
    void Interact(const std::string& path, const std::string& kind, const std::string& outcome,
                  const char* reason);
    /// A step of an advert flow ("asked", "video", "offer", "ended", "dropped").
    void Advert(const std::string& step);
    /// A step of the autoplay's walkthrough: `outcome` is "begin", "done", "skipped" or
    /// "failed" (with `detail`); `step` counts from 1 of `of` (0 of 0 for what is
    /// no step: the end, a press of a `dismiss` button); chapter may be "menu".
    void Autoplay(const std::string& chapter, int step, int of, const std::string& what,
                  const std::string& outcome, const std::string& detail = {});
    /// Where the player stands and looks, and where the enemy is (if the level has one).
    void Sample(const float player[3], const float view[3], const float* enemy);

private:
    void Emit(nlohmann::json j, const std::string& consoleLine);
    std::ofstream file_;
    std::ostream* console_ = nullptr;
};
