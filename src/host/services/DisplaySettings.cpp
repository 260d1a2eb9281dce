/*
 * Holds the window settings in one static object shared by the whole process, created on first
 * use. Setters store the value as given, without a range check or a notification, so a reader sees
 * a change when it next asks.
 */
#include "host/services/DisplaySettings.h"

namespace host {

namespace {
struct State {
    bool fullScreen = false;
    bool vSync = true;
    int targetFrameRate = 144;
    bool cursorLocked = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool DisplaySettings::fullScreen() {
    return S().fullScreen;
}
void DisplaySettings::SetFullScreen(bool on) {
    S().fullScreen = on;
}
bool DisplaySettings::vSync() {
    return S().vSync;
}
void DisplaySettings::SetVSync(bool on) {
    S().vSync = on;
}
int DisplaySettings::targetFrameRate() {
    return S().targetFrameRate;
}
void DisplaySettings::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
bool DisplaySettings::cursorLocked() {
    return S().cursorLocked;
}
void DisplaySettings::SetCursorLocked(bool locked) {
    S().cursorLocked = locked;
}
void DisplaySettings::Reset() {
    // A fresh State carries the initialisers above, so they are the single place for defaults.
    S() = State{};
}

}  // namespace host
