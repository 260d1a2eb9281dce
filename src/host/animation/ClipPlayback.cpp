/*
 * Binds a clip's curves to the objects they animate, samples them at a clip-local time and
 * delivers the clip's events. Bind does the path lookups once and groups the transform curves, so
 * that Sample only evaluates and writes. Players first turn their running time into local time
 * with LocalClipTime, then sample. Events reach the receiver's components as messages through
 * CallClipEvent.
 */
#include "host/animation/ClipPlayback.h"

#include <string>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "host/math/Mathf.h"
#include "host/math/Quaternion.h"

namespace host {

namespace {

// Which group a property belongs to and which axis of it.
void Classify(ClipProperty p, int& group, int& axis) {
    // Depends on the numeric order of both ClipProperty and the binding's Group enum, to which the
    // group number is cast later. Value 7, for example, gives group 2 and axis 1, the y of the
    // rotation; reordering either enum would send curves to the wrong place.
    int v = static_cast<int>(p);
    if (v <= 2)
        group = 0, axis = v;
    else if (v <= 5)
        group = 1, axis = v - 3;
    else if (v <= 9)
        group = 2, axis = v - 6;
    else if (v <= 12)
        group = 3, axis = v - 10;
    else
        group = 4, axis = 0;
}

}  // namespace

void ClipBinding::Bind(const AnimationClip& clip, Transform& root, std::string_view ownerName) {
    // The binding keeps pointers to the clip and into its curves, so the clip must outlive it and
    // its curve list must not change while bound.
    clip_ = &clip;
    targets_.clear();
    properties_.clear();
    for (const ClipCurve& c : clip.curves()) {
        Transform* t = c.path.empty() ? &root : root.Find(c.path);
        if (!t) {
            Log::Warning(std::string(ownerName) + ": clip '" + clip.name() + "' animates '" +
                         c.path + "', which is not a child of it; that curve is skipped");
            continue;
        }
        if (c.property == ClipProperty::ComponentProperty) {
            PropertyWriter w;
            std::string error;
            if (BindComponentProperty(*t->gameObject(), c.component, c.componentProperty, w, error))
                properties_.push_back({std::move(w), &c.curve});
            else
                Log::Warning(std::string(ownerName) + ": clip '" + clip.name() + "' animates " +
                             c.component + "." + c.componentProperty + " of '" +
                             t->gameObject()->name() + "', which " + error +
                             "; that curve is skipped");
            continue;
        }
        int group = 0, axis = 0;
        Classify(c.property, group, axis);
        Target* target = nullptr;
        // Curves for the same transform and group share one target: x, y and z position curves end
        // in a single write per sample.
        for (Target& x : targets_)
            if (x.transform.get() == t && static_cast<int>(x.group) == group) target = &x;
        if (!target) {
            targets_.push_back(
                {Ref<Transform>(t), static_cast<Group>(group), {}, t->localEulerAngles()});
            // Taken after the push, since growing the vector may move its elements.
            target = &targets_.back();
        }
        // If two curves drive the same axis, the later one in the clip replaces the earlier.
        target->curves[axis] = &c.curve;
    }
}

void ClipBinding::Sample(float localTime) const {
    for (const PropertyTarget& p : properties_) p.write(p.curve->Evaluate(localTime));
    for (const Target& target : targets_) {
        Transform* t = target.transform.get();
        // The reference may have lost its transform since binding; the other targets are still
        // sampled.
        if (!t) continue;
        // Gives the curve's value where the axis has one and otherwise the passed value, so a clip
        // moving only x leaves y and z alone.
        auto value = [&](int axis, float current) {
            const AnimationCurve* c = target.curves[axis];
            return c ? c->Evaluate(localTime) : current;
        };
        switch (target.group) {
            case Group::Position: {
                Vector3 p = t->localPosition();
                t->SetLocalPosition({value(0, p.x), value(1, p.y), value(2, p.z)});
                break;
            }
            case Group::Scale: {
                Vector3 s = t->localScale();
                t->SetLocalScale({value(0, s.x), value(1, s.y), value(2, s.z)});
                break;
            }
            case Group::Euler: {
                // Un-animated axes come from the pose at binding time: reading them
                // back from the rotation would flip them near gimbal lock.
                Vector3 e = target.restEuler;
                t->SetLocalEulerAngles({value(0, e.x), value(1, e.y), value(2, e.z)});
                break;
            }
            case Group::Rotation: {
                Quaternion q = t->localRotation();
                t->SetLocalRotation({value(0, q.x), value(1, q.y), value(2, q.z), value(3, q.w)});
                break;
            }
            case Group::Active: {
                // The curve is read as a switch: 0.5 and below is off, above is on. SetActive is
                // called only on a change, not on each sample.
                bool on = value(0, 1.0f) > 0.5f;
                if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
                break;
            }
        }
    }
}

float LocalClipTime(double time, float length, AnimationWrapMode mode) {
    // Also keeps the divisions below from dividing by zero.
    if (length <= 0) return 0;
    switch (mode) {
        case AnimationWrapMode::Loop:
            // floor rounds down for negative times too, so backward play wraps: with length 2, a
            // time of 5 gives 1 and -0.5 gives 1.5.
            return static_cast<float>(time - std::floor(time / length) * length);
        case AnimationWrapMode::PingPong: {
            double cycle = std::floor(time / length);
            double local = time - cycle * length;
            // Odd cycles run backwards: with length 2, a time of 2.5 lies 0.5 into cycle 1 and
            // gives 1.5.
            return static_cast<float>(static_cast<long>(cycle) & 1 ? length - local : local);
        }
        default: return static_cast<float>(time < 0 ? 0 : (time > length ? length : time));
    }
}

void CallClipEvent(const AnimationClip& clip, GameObject& receiver, const AnimationEvent& e) {
    bool received = false;
    // By index: a message may add components to the object.
    for (size_t i = 0; i < receiver.components().size(); ++i) {
        Component& c = *receiver.components()[i];
        // The loop does not stop at the first answer, so several components can receive the same
        // event; those no longer alive are skipped.
        if (c.isAlive() && c.CallMessage(e.message, e.argument)) received = true;
    }
    if (!received)
        Log::Error("AnimationEvent '" + e.message + "' of clip '" + clip.name() + "' on '" +
                   receiver.name() + "' has no receiver");
}

}  // namespace host
