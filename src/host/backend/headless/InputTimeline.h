#pragma once
// A scripted input source for headless runs: a JSON list of events at absolute
// game times ("at", seconds) or frame numbers ("frame", as Time::frameCount()
// reads in that frame, from 1). The format is described in docs/input-timeline.md.
//
// Two ways to play it:
//  - the runner calls ApplyFrame(time, frame) before each Engine::Step with the
//    time and number that frame will have;
//  - or InputTimelinePlayer (a service) plays it from inside the frame, with the
//    engine's own time, just before input is published; this stays right when the
//    time scale changes (an advert pausing the game).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/ComponentType.h"
#include "host/core/Service.h"
#include "host/input/KeyCode.h"
#include "host/input/Touch.h"
#include "host/math/Vector.h"
#include "host/services/Application.h"
#include "host/services/SimulatedAdvertising.h"

namespace host::headless {

class InputTimeline {
public:
    /// Reads and checks a whole file; on failure the timeline is left empty and
    /// `error` names the file, the event index and the key.
    bool Load(const std::string& path, std::string& error);
    bool Parse(std::string_view json, std::string& error);

    /// Feeds everything due by `gameTime` (seconds) or `frame`: releases of taps and
    /// holds first, then new events in file order, then running drags.
    void ApplyFrame(double gameTime, int frame);
    /// Game time of the last scheduled change (frame events count at 60 frames a second).
    double duration() const;
    size_t eventCount() const { return events_.size(); }
    /// Every event has fired and nothing is held or dragged any more.
    bool finished() const;
    /// Plays again from the start.
    void Rewind();

    enum class Kind : int32_t {
        Key,
        Button,
        Mouse,
        Axis,
        Touch,
        Tap,
        Drag,
        Accelerometer,
        Head,
        Click,
        Send,
        Screen,
        Capabilities,
        Network,
        Ads
    };
    struct Event {
        Kind kind = Kind::Key;
        bool byFrame = false;
        double at = 0;
        int frame = 0;
        // key / button / mouse
        KeyCode key = KeyCode::None;
        int mouseButton = 0;
        int press = -1;    // -1: a tap (down now, up next frame), 0 up, 1 down
        double span = -1;  // "for": seconds, or -1
        bool hasPosition = false;
        // touch, tap, drag, mouse position
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Vector2 from, to;
        Vector3 vec;      // accelerometer; head (yaw, pitch, roll)
        float value = 0;  // axis value
        int width = 0, height = 0;
        bool accelerometer = true, gyroscope = true;
        NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
        AdvertisementChange ads;  // the simulated advert network's settings to change
        std::string name;         // button / axis name, click path, message
        std::string path, tag;    // send target
        MessageArg arg;
        bool fired = false;
    };
    const std::vector<Event>& events() const { return events_; }

private:
    struct Followup {
        enum class What : int32_t { ReleaseKey, ReleaseButton, AxisZero, EndTouch } what;
        double at;  // game time, or
        int frame;  // a frame number (when at < 0)
        KeyCode key;
        std::string name;
        int finger;
        Vector2 position;
    };
    struct Drag {
        int finger;
        Vector2 from, to;
        double start, span;
        int startFrame;
        bool done = false;
    };

    void Fire(Event& e, double gameTime, int frame);
    void Hold(const Event& e, double gameTime, int frame, Followup f);
    void RunFollowups(double gameTime, int frame);
    void RunDrags(double gameTime, int frame);

    std::vector<Event> events_;
    std::vector<Followup> followups_;
    std::vector<Drag> drags_;
};

/// Plays a timeline from inside the frame: InputService calls it at the start of
/// its BeginFrame commit, with Time already set for the frame.
class InputTimelinePlayer : public Service {
public:
    InputTimelinePlayer();
    ~InputTimelinePlayer() override;
    InputTimeline timeline;
};

}  // namespace host::headless
