#pragma once
// This frame's input: keys, named buttons and axes, touches, mouse, accelerometer,
// head pose and device facts. A backend feeds changes at any time; they become
// visible together at the next BeginFrame, so every component sees the same state
// for the whole frame and "down"/"up" last exactly one frame.
//
// Nothing here allocates per frame once the touch tables have their capacity.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Service.h"
#include "host/input/KeyCode.h"
#include "host/input/Touch.h"
#include "host/math/Vector.h"

namespace host {

class InputService : public Service {
public:
    /// Named buttons and axes the game may ask for (the platform's input settings).
    static constexpr std::array<std::string_view, 11> kButtonNames = {
        "A", "B", "X", "Y", "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel", "Pause"};
    static constexpr std::array<std::string_view, 9> kAxisNames = {
        "hori1",    "verti1",  "hori2",   "verti2",           "Horizontal",
        "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
    /// At most this many fingers are reported; further ones are dropped.
    static constexpr int kMaxTouches = 10;

    InputService();
    void OnPhase(FramePhase phase) override;
    /// Publishes everything fed since the last commit (runs at BeginFrame).
    void Commit();
    /// Called at the start of each commit, with the frame's time already set, so a
    /// scripted source can feed exactly the input of that frame (empty: none).
    void SetFrameSource(std::function<void()> source) { frameSource_ = std::move(source); }

    // --- feed: visible from the next commit --------------------------------------------
    void SetKey(KeyCode key, bool down);
    /// False (and nothing changes) for a name not in kButtonNames.
    bool SetButton(std::string_view name, bool down);
    /// Value in -1..1 (clamped), except the mouse axes ("Mouse X", "Mouse Y", "Mouse
    /// ScrollWheel"), which are this frame's motion (0.1 per pixel) and not bounded.
    /// False for a name not in kAxisNames.
    bool SetAxis(std::string_view name, float value);
    /// A finger event in pixels from the lower left. A finger shows at most one Began
    /// or Ended per frame: an event that would hide another one waits a frame. Fingers
    /// not mentioned in a frame turn Stationary; Ended and Canceled ones vanish a frame later.
    void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    void SetMousePosition(Vector2 pixels) {
        pendingMouse_ = pixels;
        pendingMouseKnown_ = true;
    }
    void SetAcceleration(Vector3 g) { pendingAcceleration_ = g; }
    /// Head pose of a headset in degrees: yaw (about up), pitch (positive looks down), roll.
    void SetHeadPose(float yaw, float pitch, float roll) { pendingHead_ = {pitch, yaw, roll}; }
    // Device facts take effect at once.
    void SetScreenSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    void SetCapabilities(bool accelerometer, bool gyroscope) {
        accelerometer_ = accelerometer;
        gyroscope_ = gyroscope;
    }

    static bool IsKnownButton(std::string_view name) { return ButtonIndex(name) >= 0; }
    static bool IsKnownAxis(std::string_view name) { return AxisIndex(name) >= 0; }

    // --- reads: this frame's state ----------------------------------------------------
    bool Key(KeyCode k) const { return Sw(k).held; }
    bool KeyDown(KeyCode k) const { return Sw(k).down; }
    bool KeyUp(KeyCode k) const { return Sw(k).up; }
    /// Unknown names log an error once per name and read false.
    bool Button(std::string_view name);
    bool ButtonDown(std::string_view name);
    bool ButtonUp(std::string_view name);
    /// Unknown names log an error once per name and read 0.
    float Axis(std::string_view name);
    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector3 acceleration() const { return acceleration_; }
    /// Euler angles (pitch, yaw, roll) in degrees, as Transform::SetLocalEulerAngles takes them.
    Vector3 headEuler() const { return head_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float dpi() const { return dpi_; }
    bool supportsAccelerometer() const { return accelerometer_; }
    bool supportsGyroscope() const { return gyroscope_; }

private:
    struct Switch {
        bool pending = false, held = false, down = false, up = false;
        bool pressed = false, released = false;  // latched since the last commit
        void Set(bool d);
        void Commit();
    };
    struct PendingTouch {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };

    static int ButtonIndex(std::string_view name);
    static int AxisIndex(std::string_view name);
    const Switch& Sw(KeyCode k) const;
    /// Logs the "not set up" error for a name the first time it is asked for.
    void ReportUnknown(std::string_view kind, std::string_view name);
    void CommitTouches();
    /// False when the event must wait for the next frame.
    bool ApplyTouch(const PendingTouch& e);

    std::array<Switch, kKeyCount> keys_{};
    std::array<Switch, kButtonNames.size()> buttons_{};
    std::array<float, kAxisNames.size()> pendingAxes_{}, axes_{};
    bool rawMouseMotion_ = false;  ///< the mouse axes are fed, not derived from the pointer
    std::vector<Touch> touches_;
    std::vector<PendingTouch> pendingTouches_, carried_;
    std::vector<uint8_t> touchMarks_;  // per touch: bit 0 touched, bit 1 began/ended this frame
    Vector2 pendingMouse_, mouse_, mouseDelta_;
    bool pendingMouseKnown_ = false, mouseKnown_ = false;
    Vector3 pendingAcceleration_{0, 0, -1}, acceleration_{0, 0, -1};
    Vector3 pendingHead_, head_;
    int width_ = 1920, height_ = 1080;
    float dpi_ = 96.0f;
    bool accelerometer_ = true, gyroscope_ = true;
    std::vector<std::string> reported_;
    std::function<void()> frameSource_;
};

}  // namespace host
