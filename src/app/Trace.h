#pragma once
// What a playtester follows during a run: printed for a watcher and, with
// --trace, written as one JSON object per line. When neither is asked for, every
// event returns at once; otherwise lines are built in buffers kept between events,
// so that a steady frame allocates nothing for them.
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>

class Trace {
public:
    /// `console` may be null (quiet); `path` empty for no trace file.
    bool Open(const std::string& path, std::ostream* console, std::string& error);
    /// True when a trace file or a console takes the events: callers that would build a
    /// name or a path for an event may skip that otherwise.
    bool active() const { return console_ != nullptr || file_.is_open(); }
    void SceneLoaded(std::string_view name, int buildIndex);
    void GameState(std::string_view state);
    void StoryState(std::string_view name, int value);
    void LogLine(std::string_view level, std::string_view text);
    void FileWritten(std::string_view path);
    void Darkness(bool on);
    /// The enemy jumped to a new place.
    void Teleport(float x, float y, float z);
    void End(int frames, double seconds);
    /// A sound started on the object at `path`: its clip, which source of the object
    /// (0 for the first), and whether it is a one-shot.
    void Sound(std::string_view clip, std::string_view path, int source, bool oneShot);
    /// A game component switched the object at `path` on or off.
    void Active(std::string_view path, bool on);
    /// The player's life changed by more than 1 since it was last told.
    void Life(float life);
    /// A use, refusal (with its reason), remote use or reset of an interaction.
    void Interact(std::string_view path, std::string_view kind, std::string_view outcome,
                  const char* reason);
    /// A step of an advert flow ("asked", "video", "offer", "ended", "dropped").
    void Advert(std::string_view step);
    /// A step of the autoplay's walkthrough: `outcome` is "begin", "done", "skipped" or
    /// "failed" (with `detail`); `step` counts from 1 of `of` (0 of 0 for what is
    /// no step: the end, a press of a `dismiss` button); chapter may be "menu".
    void Autoplay(std::string_view chapter, int step, int of, std::string_view what,
                  std::string_view outcome, std::string_view detail = {});
    /// Where the player stands and looks, and where the enemy is (if the level has one).
    void Sample(const float player[3], const float view[3], const float* enemy);

private:
    // The JSON object of one event, member by member: Begin, then the members, then Emit.
    void Begin(std::string_view event);
    void Str(std::string_view key, std::string_view value);
    void Int(std::string_view key, long value);
    void Num(std::string_view key, double value);
    void Bool(std::string_view key, bool value);
    void Vec(std::string_view key, const float v[3], double scale);
    void Key(std::string_view key);
    void Number(double value);
    // Ends the object with the time and frame and writes it; the console gets `line_`.
    void Emit();
    // `line_` for the console, from pieces.
    template <class... Parts>
    void Say(const Parts&... parts) {
        line_.clear();
        (Append(parts), ...);
    }
    void Append(std::string_view s) { line_ += s; }
    void Append(long v);

    std::ofstream file_;
    std::ostream* console_ = nullptr;
    std::string json_;
    std::string line_;
    std::string out_;
};
