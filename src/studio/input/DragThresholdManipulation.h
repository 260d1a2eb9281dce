#pragma once
// Sets the event system's drag threshold to a share of the screen, so that a
// drag on an interface element starts after the same finger travel on any device.
#include "host/core/Component.h"

namespace host {
class EventSystem;
}

namespace Kestrune::Helpers::Advanced {

class DragThresholdManipulation : public host::Component {
public:
    float match = 0.9f;               ///< weight of the screen height against the width, 0..1
    float percentageOfScreen = 4.5f;  ///< threshold in percent of the screen

    float PercentageOfScreen() const { return percentageOfScreen / 100; }
    float Match(bool _width) const { return _width ? 1 - match : match; }
    /// Sets the threshold of `_eventsystem`; nothing without one.
    void ChangeDragThreshold(host::EventSystem* _eventsystem);

    // Hook: the event system on the same object gets its threshold.
    void Start();
};

}  // namespace Kestrune::Helpers::Advanced
