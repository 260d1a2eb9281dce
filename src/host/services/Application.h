#pragma once
// Facts about the application and the few requests it makes of the device.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

/// The kind of device the build plays on; backends say which (headless: desktop).
enum class RuntimePlatform : int32_t { Desktop = 0, Phone = 1, Web = 2 };

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);

    /// Whether the game window has the input focus (always true headless). The
    /// backend reports changes; listeners run at once, on the main thread.
    static bool isFocused();
    static void SetFocused(bool focused);
    using FocusListener = std::function<void(bool)>;
    /// Returns an id for RemoveFocusListener.
    static int AddFocusListener(FocusListener listener);
    static void RemoveFocusListener(int id);

    static const std::string& version();
    /// Never inside an editing tool.
    static bool isEditor() { return false; }

    /// Opens a web address. Only well-formed http:// and https:// addresses without
    /// spaces or control characters are accepted; others are refused with a warning.
    /// Accepted addresses are recorded and handed to the opener (the desktop backend
    /// installs one that starts the browser without a shell; headless only logs).
    static bool OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs();
    using UrlOpener = std::function<void(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);

    /// A setting of the run: LAN unless set.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    /// Asks the runner to stop after this frame.
    static void Quit();
    static bool quitRequested();

    /// Back to the start-up state (tests).
    static void Reset();
};

}  // namespace host
