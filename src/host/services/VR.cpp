/*
 * Passes the static VR calls to a per-engine VRService, which does its work at BeginFrame. There
 * it first takes over a requested device, then copies the head rotation to the main camera if VR
 * is on. The two queries also answer without an engine, while loading and enabling need a current
 * one.
 */
#include "host/services/VR.h"

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "host/input/InputService.h"
#include "host/services/Camera.h"

namespace host {

namespace {
VRService& Svc() {
    return Engine::Current().GetService<VRService>();
}
// Returned by reference, so it has to outlive the call.
const std::string kNone;
}  // namespace

VRService::VRService() {
    // The head pose is read after input has been published in the same phase.
    Engine::Current().GetService<InputService>();
    Engine::Current().SubscribePhase(FramePhase::BeginFrame, this);
}

void VRService::SetEnabled(bool e) {
    // A pending device counts, so loading and enabling may follow each other within one frame;
    // enabled() stays false until the device arrives.
    if (e && device_.empty() && (!devicePending_ || pendingDevice_.empty())) {
        Log::Warning("VR: cannot enable VR without a loaded device");
        return;
    }
    enabled_ = e;
}

void VRService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::BeginFrame) return;
    if (devicePending_) {
        devicePending_ = false;
        device_ = pendingDevice_;
        if (device_.empty())
            enabled_ = false;
        else
            Log::Message("VR: loaded device '" + device_ + "'");
    }
    if (!enabled()) return;
    Camera* cam = Camera::main();
    if (cam && cam->headTracking())
        cam->transform()->SetLocalEulerAngles(
            Engine::Current().GetService<InputService>().headEuler());
}

void VR::LoadDeviceByName(std::string_view name) {
    Svc().RequestDevice(name == "None" ? std::string() : std::string(name));
}

const std::string& VR::loadedDeviceName() {
    return Engine::HasCurrent() ? Svc().loadedDevice() : kNone;
}

void VR::SetEnabled(bool enabled) {
    Svc().SetEnabled(enabled);
}

bool VR::enabled() {
    return Engine::HasCurrent() && Svc().enabled();
}

void VR::SetCameraTracking(Camera* camera, bool tracking) {
    if (camera) camera->SetHeadTracking(tracking);
}

}  // namespace host
