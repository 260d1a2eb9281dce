/*
 * Blends screen width and height by match and writes a percentage of the result to the event
 * system, once at Start.
 */
#include "studio/input/DragThresholdManipulation.h"

#include <cstdint>

#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/EventSystem.h"

namespace Kestrune::Helpers::Advanced {

HOST_COMPONENT(DragThresholdManipulation) {
    t.Field("match", &DragThresholdManipulation::match);
    t.Field("percentageOfScreen", &DragThresholdManipulation::percentageOfScreen);
}

void DragThresholdManipulation::Start() {
    ChangeDragThreshold(GetComponent<host::EventSystem>());
}

void DragThresholdManipulation::ChangeDragThreshold(host::EventSystem* _eventsystem) {
    if (!_eventsystem) return;
    const float w = static_cast<float>(host::Screen::width());
    const float h = static_cast<float>(host::Screen::height());
    // With the defaults on a 1000 x 2000 screen the blend is 100 + 1800 = 1900; 4.5 percent is
    // 85.5, and the cast drops the fraction, giving 85 pixels.
    _eventsystem->pixelDragThreshold =
        static_cast<int32_t>(PercentageOfScreen() * (w * Match(true) + h * Match(false)));
}

}  // namespace Kestrune::Helpers::Advanced
