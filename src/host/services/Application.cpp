/*
 * Keeps application-wide state in one static object reached through S(). OpenURL checks an
 * address, records it and passes it to the installed opener, or just logs it when there is none.
 * SetFocused tells the listeners about changes, and Quit merely sets the flag that quitRequested
 * returns.
 */
#include "host/services/Application.h"

#include <cctype>

#include "host/core/Log.h"

namespace host {

namespace {
struct State {
    std::vector<std::string> opened;
    Application::UrlOpener opener;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quit = false;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool focused = true;
    std::vector<std::pair<int, Application::FocusListener>> focusListeners;
    int nextListener = 1;
};
State& S() {
    static State s;
    return s;
}

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool IsWebAddress(std::string_view url) {
    size_t rest = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0 || url.size() <= rest || url.size() > 2048) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    // A host name must follow the scheme.
    char first = url[rest];
    return first != '/' && first != '?' && first != '#';
}
}  // namespace

const std::string& Application::version() {
    static const std::string v = "0.1.0";
    return v;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Application: refused to open '" + std::string(url) +
                     "' (only http:// and https:// addresses are opened)");
        return false;
    }
    std::string u(url);
    S().opened.push_back(u);
    if (S().opener)
        S().opener(u);
    else
        Log::Message("Application: open " + u);
    return true;
}

const std::vector<std::string>& Application::openedURLs() {
    return S().opened;
}
void Application::SetUrlOpener(UrlOpener opener) {
    S().opener = std::move(opener);
}
NetworkReachability Application::internetReachability() {
    return S().reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    S().reachability = r;
}
void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}
RuntimePlatform Application::platform() {
    return S().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    S().platform = p;
}
bool Application::isFocused() {
    return S().focused;
}
void Application::SetFocused(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    auto listeners = S().focusListeners;  // a listener may remove itself
    // The loop runs over the copy, so a listener removed during the round is still called, and one
    // added waits for the next change.
    for (auto& [id, fn] : listeners) fn(focused);
}
int Application::AddFocusListener(FocusListener listener) {
    const int id = S().nextListener++;
    S().focusListeners.emplace_back(id, std::move(listener));
    return id;
}
void Application::RemoveFocusListener(int id) {
    std::erase_if(S().focusListeners, [id](const auto& l) { return l.first == id; });
}
// Drops the opener and the listeners too. Numbering restarts at 1, so an old id may afterwards
// belong to a new listener.
void Application::Reset() {
    S() = State{};
}

}  // namespace host
