#pragma once
// An event for one platform: fired when the component first runs (or on
// RemoteCall when useStartFunction is off) if the build plays on that platform.
// The desktop build fires STANDALONE; the phone build MOBILE and ANDROID.
#include <cstdint>

#include "host/core/Component.h"
#include "host/core/InterfaceEvent.h"

namespace Kestrune::Generics {

class PlatformRelatedActions : public host::Component {
public:
    enum class PlatformSpec : int32_t { STANDALONE = 0, MOBILE = 1, ANDROID = 2, IOS = 3 };

    PlatformSpec platformToTrack = PlatformSpec::STANDALONE;
    bool useStartFunction = true;
    bool allowMobileInEditor = false;  ///< read only inside an editing tool
    host::InterfaceEvent platformEvent;

    void Start();
    void RemoteCall();

private:
    void CallPlatformEvent();
    bool AllowEvent() const;
};

}  // namespace Kestrune::Generics
