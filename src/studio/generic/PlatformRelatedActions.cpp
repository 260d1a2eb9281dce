/*
 * Fires platformEvent when the configured target matches the platform the host reports at the
 * moment of the call. Start and RemoteCall test useStartFunction in opposite ways, so a given
 * setting leaves one of the two triggers working. Both go through CallPlatformEvent, which asks
 * AllowEvent first.
 */
#include "studio/generic/PlatformRelatedActions.h"

#include "host/reflect/TypeInfo.h"
#include "host/services/Application.h"

namespace Kestrune::Generics {

using Target = PlatformRelatedActions::PlatformSpec;
HOST_ENUM(PlatformRelatedActions::PlatformSpec,
          {{"STANDALONE", 0}, {"MOBILE", 1}, {"ANDROID", 2}, {"IOS", 3}});

HOST_COMPONENT(PlatformRelatedActions) {
    t.Field("platformToTrack", &PlatformRelatedActions::platformToTrack);
    t.Field("useStartFunction", &PlatformRelatedActions::useStartFunction);
    t.Field("allowMobileInEditor", &PlatformRelatedActions::allowMobileInEditor);
    t.Field("platformEvent", &PlatformRelatedActions::platformEvent);
    t.Message("RemoteCall", &PlatformRelatedActions::RemoteCall);
}

void PlatformRelatedActions::Start() {
    if (useStartFunction) CallPlatformEvent();
}

// Does nothing while Start is the trigger, so a scene that wires both does not fire the event
// twice.
void PlatformRelatedActions::RemoteCall() {
    if (!useStartFunction) CallPlatformEvent();
}

void PlatformRelatedActions::CallPlatformEvent() {
    if (AllowEvent()) platformEvent.Invoke();
}

bool PlatformRelatedActions::AllowEvent() const {
    using host::RuntimePlatform;
    switch (host::Application::platform()) {
        case RuntimePlatform::Phone:
            return platformToTrack == Target::MOBILE || platformToTrack == Target::ANDROID;
        case RuntimePlatform::Desktop: return platformToTrack == Target::STANDALONE;
        case RuntimePlatform::Web: return false;
    }
    return false;
}

}  // namespace Kestrune::Generics
