#pragma once
// The VR layer. A device loaded by name becomes the loaded device at the start of
// the next frame, as on the platform; VR can be enabled only while a device is
// loaded (or being loaded). While enabled, the headset pose fed through input
// (InputService::SetHeadPose) sets the local rotation of the main camera each
// frame, before any Update, unless that camera's head tracking was switched off.
#include <string>
#include <string_view>

#include "host/core/Service.h"

namespace host {

class Camera;

class VR {
public:
    /// Loads a device ("cardboard"; "" or "None" unloads). Takes effect next frame.
    static void LoadDeviceByName(std::string_view name);
    static const std::string& loadedDeviceName();
    static void SetEnabled(bool enabled);
    /// VR rendering is on: enabled and a device is loaded.
    static bool enabled();
    /// Stops (false) or resumes (true) head tracking of a camera; null is ignored.
    static void SetCameraTracking(Camera* camera, bool tracking);
};

class VRService : public Service {
public:
    VRService();
    void OnPhase(FramePhase phase) override;

    void RequestDevice(std::string name) {
        pendingDevice_ = std::move(name);
        devicePending_ = true;
    }
    const std::string& loadedDevice() const { return device_; }
    void SetEnabled(bool e);
    bool enabled() const { return enabled_ && !device_.empty(); }

private:
    std::string device_, pendingDevice_;
    bool devicePending_ = false;
    bool enabled_ = false;
};

}  // namespace host
