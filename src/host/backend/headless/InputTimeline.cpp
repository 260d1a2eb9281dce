/*
 * Replays scripted input into the InputService, one ApplyFrame per frame. Each call first runs
 * releases left by earlier frames, then fires events that have come due, then moves running drags.
 * Firing may queue a followup (a release or touch end) or a drag, and these carry the event's
 * effect into later frames. The player hooks this up as the input service's frame source.
 */
#include "host/backend/headless/InputTimeline.h"

#include <algorithm>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/input/InputService.h"
#include "host/ui/UiService.h"

namespace host::headless {

namespace {
// Lets a clock that has summed to 0.9999999 still fire an event set for 1.0. RunDrags uses it on a
// fraction of the drag, not on seconds.
constexpr double kEpsilon = 1e-6;
constexpr double kAssumedFrame = 1.0 / 60.0;  // for durations of frame-numbered events

InputService& In() {
    return Engine::Current().GetService<InputService>();
}

// Relies on the mouse key codes being consecutive from Mouse0.
KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// A path takes precedence over a tag. When no object is found the event is logged and not retried,
// as it's already marked as fired.
void Send(const InputTimeline::Event& e) {
    GameObject* go = e.path.empty() ? GameObject::FindWithTag(e.tag) : GameObject::Find(e.path);
    if (!go) {
        Log::Error("Input timeline: no active object " +
                   (e.path.empty() ? "tagged '" + e.tag + "'" : "at '" + e.path + "'") +
                   " to send '" + e.name + "' to");
        return;
    }
    go->SendMessage(e.name, e.arg);
}
}  // namespace

// Makes every event eligible again and drops pending releases and drags. The reserves let ordinary
// timelines run without growing the vectors.
void InputTimeline::Rewind() {
    for (Event& e : events_) e.fired = false;
    followups_.clear();
    drags_.clear();
    followups_.reserve(32);
    drags_.reserve(8);
}

// Waits for followups and drags too, so a key still held or a finger still down keeps the timeline
// unfinished.
bool InputTimeline::finished() const {
    return followups_.empty() && drags_.empty() &&
           std::all_of(events_.begin(), events_.end(), [](const Event& e) { return e.fired; });
}

double InputTimeline::duration() const {
    double end = 0;
    for (const Event& e : events_) {
        double t = e.byFrame ? e.frame * kAssumedFrame : e.at;
        end = std::max(end, t + std::max(e.span, 0.0) + kAssumedFrame);
    }
    return end;
}

void InputTimeline::ApplyFrame(double gameTime, int frame) {
    // Releases go first so that a new press of the same key in this frame isn't undone by an old
    // release.
    RunFollowups(gameTime, frame);
    // Due events fire in stored order, not sorted by time, and a long frame may fire several at
    // once.
    for (Event& e : events_) {
        if (e.fired) continue;
        bool due = e.byFrame ? frame >= e.frame : e.at <= gameTime + kEpsilon;
        if (!due) continue;
        e.fired = true;
        Fire(e, gameTime, frame);
    }
    RunDrags(gameTime, frame);
}

void InputTimeline::RunFollowups(double gameTime, int frame) {
    InputService& in = In();
    auto due = [&](const Followup& f) {
        // A negative time marks a followup that waits for a frame number instead of a time.
        return f.at >= 0 ? f.at <= gameTime + kEpsilon : frame >= f.frame;
    };
    for (const Followup& f : followups_) {
        if (!due(f)) continue;
        switch (f.what) {
            case Followup::What::ReleaseKey: in.SetKey(f.key, false); break;
            case Followup::What::ReleaseButton: in.SetButton(f.name, false); break;
            case Followup::What::AxisZero: in.SetAxis(f.name, 0.0f); break;
            case Followup::What::EndTouch:
                in.FeedTouch(f.finger, TouchPhase::Ended, f.position);
                break;
        }
    }
    // The same test with the same arguments removes exactly the followups that just ran.
    std::erase_if(followups_, due);
}

void InputTimeline::Hold(const Event& e, double gameTime, int frame, Followup f) {
    // A timed hold ends `for` seconds after its own time; a tap the frame after.
    if (e.span > 0) {
        // Counting from the scripted time keeps a late frame from stretching the hold: 0.5 seconds
        // from 2.0 ends at 2.5 even if the press landed at 2.01. Frame-numbered events have no
        // such time and use the current one.
        f.at = (e.byFrame ? gameTime : e.at) + e.span;
        f.frame = 0;
    } else {
        f.at = -1;
        f.frame = frame + 1;
    }
    followups_.push_back(std::move(f));
}

void InputTimeline::Fire(Event& e, double gameTime, int frame) {
    InputService& in = In();
    // A press of -1 is always released again, 1 only when a span is given, and 0 is itself a
    // release. A press of 1 without a span stays down until another event lifts it.
    bool holds = e.press == -1 || (e.press == 1 && e.span > 0);
    switch (e.kind) {
        case Kind::Key:
        case Kind::Mouse: {
            KeyCode k = e.kind == Kind::Key ? e.key : MouseKey(e.mouseButton);
            if (e.hasPosition) in.SetMousePosition(e.from);
            in.SetKey(k, e.press != 0);
            if (holds) Hold(e, gameTime, frame, {Followup::What::ReleaseKey, 0, 0, k, {}, 0, {}});
            break;
        }
        case Kind::Button:
            in.SetButton(e.name, e.press != 0);
            if (holds)
                Hold(e, gameTime, frame,
                     {Followup::What::ReleaseButton, 0, 0, KeyCode::None, e.name, 0, {}});
            break;
        case Kind::Axis:
            in.SetAxis(e.name, e.value);
            if (e.span > 0)
                Hold(e, gameTime, frame,
                     {Followup::What::AxisZero, 0, 0, KeyCode::None, e.name, 0, {}});
            break;
        case Kind::Touch: in.FeedTouch(e.finger, e.phase, e.from); break;
        case Kind::Tap:
            in.FeedTouch(e.finger, TouchPhase::Began, e.from);
            // The touch ends on the next frame, so its beginning and end are fed in separate
            // frames.
            followups_.push_back(
                {Followup::What::EndTouch, -1, frame + 1, KeyCode::None, {}, e.finger, e.from});
            break;
        case Kind::Drag:
            in.FeedTouch(e.finger, TouchPhase::Began, e.from);
            drags_.push_back({e.finger, e.from, e.to, e.byFrame ? gameTime : e.at, e.span, frame});
            break;
        case Kind::Accelerometer: in.SetAcceleration(e.vec); break;
        case Kind::Head: in.SetHeadPose(e.vec.x, e.vec.y, e.vec.z); break;
        case Kind::Screen: in.SetScreenSize(e.width, e.height); break;
        case Kind::Capabilities: in.SetCapabilities(e.accelerometer, e.gyroscope); break;
        case Kind::Click: {
            std::string error;
            if (!UiService::ExecuteClick(e.name, error))
                Log::Error("Input timeline: click: " + error);
            break;
        }
        case Kind::Send: Send(e); break;
        case Kind::Network: Application::SetInternetReachability(e.network); break;
        case Kind::Ads:
            // Only the simulated network has settings to change; otherwise the event just logs an
            // error.
            if (SimulatedAdvertising* sim = Advertisement::simulation())
                e.ads.ApplyTo(sim->settings);
            else
                Log::Error("Input timeline: ads: the advert network is not the simulated one");
            break;
    }
}

void InputTimeline::RunDrags(double gameTime, int frame) {
    InputService& in = In();
    for (Drag& d : drags_) {
        if (d.startFrame == frame) continue;  // the finger went down this frame
        // A drag from 2.0 with a span of 0.5 is halfway at 2.25. Position follows the clock, not
        // the number of frames, so the path doesn't depend on the frame rate.
        double t = (gameTime - d.start) / d.span;
        if (t >= 1.0 - kEpsilon) {
            in.FeedTouch(d.finger, TouchPhase::Moved, d.to);
            // Lands exactly on the target first and lifts the finger a frame later.
            followups_.push_back(
                {Followup::What::EndTouch, -1, frame + 1, KeyCode::None, {}, d.finger, d.to});
            d.done = true;
        } else {
            in.FeedTouch(d.finger, TouchPhase::Moved,
                         d.from + (d.to - d.from) * static_cast<float>(t));
        }
    }
    // Erasing waits until the loop is over, so its references stay valid.
    std::erase_if(drags_, [](const Drag& d) { return d.done; });
}

// The callback captures this player's address, so the player must stay where it is while the
// callback is set.
InputTimelinePlayer::InputTimelinePlayer() {
    Engine::Current().GetService<InputService>().SetFrameSource(
        [this] { timeline.ApplyFrame(Time::timeAsDouble(), Time::frameCount()); });
}

// Clears the callback, which would otherwise call into a destroyed player; a missing service is
// left alone.
InputTimelinePlayer::~InputTimelinePlayer() {
    if (InputService* in = Engine::Current().FindService<InputService>()) in->SetFrameSource({});
}

}  // namespace host::headless
