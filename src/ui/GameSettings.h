#pragma once
// The player's settings, kept in the stored preferences (one key each):
//   "touchSticks"     1: play with the on-screen sticks even without an accelerometer
//   "ctrlSense"       look sensitivity (the same key the sensitivity slider stores)
//   "invertY"         1: moving the mouse or stick up looks down
//   "masterVolume"    0..1, all sound
//   "musicVolume"     0..1, the music channels
//   "fullscreen"      1: the window fills the screen
//   "vsync"           1: frames follow the display (else capped at kFrameCap)
//   "photosensitive"  1: lightning flashes, screen flicker and the grain are softened
//   "subtitles"       1: sounds are captioned with their direction
//   "language"        a table name ("English", "German"); empty: the system's locale
// Load reads them (defaults for missing keys), Store writes them, Apply hands them
// to the host (volume, window, language) and makes them Current() for the game.
#include <string>

class GameSettings {
public:
    static constexpr float kDefaultSense = 2.6f;
    static constexpr float kMinSense = 0.5f;
    static constexpr float kMaxSense = 8.0f;
    static constexpr int kFrameCap = 144;

    bool touchSticks = false;
    float lookSensitivity = kDefaultSense;
    bool invertY = false;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    bool fullscreen = false;
    bool vsync = true;
    bool photosensitive = false;
    bool subtitles = false;
    std::string language;

    static GameSettings Load();
    void Store() const;
    /// Applies the settings and makes them the current ones.
    void Apply() const;
    /// The settings last applied (the stored ones before that).
    static const GameSettings& Current();

private:
    static GameSettings& CurrentMutable();
};
