/*
 * Runs a game window around an engine's frame loop. Open brings up SDL, the GL context, ImGui and
 * sound in that order and hooks them to the engine last, so a failed start leaves the engine
 * untouched. PumpEvents then routes events to ImGui, the window's shortcuts and the game's input,
 * the engine's Draw phase calls Render through a small service, and Present swaps the finished
 * picture in. The session's state sits in Impl, whose destructor undoes only the stages that were
 * reached.
 */
#include "host/backend/desktop/DesktopSession.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "host/audio/AudioListener.h"
#include "host/audio/AudioService.h"
#include "host/backend/desktop/DesktopInput.h"
#include "host/backend/desktop/GlHeaders.h"
#include "host/backend/desktop/InterfaceRenderer.h"
#include "host/backend/desktop/OpenAlOutput.h"
#include "host/backend/desktop/SceneRenderer.h"
#include "host/backend/desktop/Screenshot.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "host/input/InputFeed.h"
#include "host/services/Application.h"
#include "host/services/Camera.h"
#include "host/services/DisplaySettings.h"

namespace host::desktop {

struct DesktopSession::Impl {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // The first two record how far Open got, so the destructor can undo a partial start.
    bool sdlUp = false, imguiUp = false, closed = false, overlay = false;
    bool sound = false;
    DesktopInput input;
    // Held by pointer so the destructor can destroy both before it deletes the GL context.
    std::unique_ptr<SceneRenderer> scene = std::make_unique<SceneRenderer>();
    std::unique_ptr<InterfaceRenderer> ui = std::make_unique<InterfaceRenderer>();
    // Open pads, owned here and keyed by instance id, which is what a removal event carries.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    StatusLines status;
    FrameStats stats;
    uint64_t lastCounter = 0;
    ScreenshotTaker screenshot;
    // Performance counter just before the last swap; 0 until the first frame, which therefore is
    // not delayed.
    uint64_t lastPresent = 0;
    // What the window shows of DisplaySettings, so changes are applied once.
    bool shownFullScreen = false, shownVSync = true, shownCaptured = false;

    ~Impl();
    void Handle(const SDL_Event& e);
    void ApplyDisplaySettings();
    void CapFrameRate();
    void Render();
    void ListenFromCamera();
};

namespace {

/// Draws the window in the engine's Draw phase, so the picture is of the frame as
/// it stands before the end-of-frame destroys, as on the platform.
class DesktopDrawService : public Service {
public:
    // Subscribes to whichever engine is current at construction, not to one passed in.
    DesktopDrawService() { Engine::Current().SubscribePhase(FramePhase::Draw, this); }
    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::Draw && session) session->Render();
    }
    // Not owned. Open sets it and ~Impl clears it, so a Draw phase after the window has gone draws
    // nothing.
    DesktopSession::Impl* session = nullptr;
};

}  // namespace

// The engine must still be alive here, because its draw service holds a raw pointer to this object
// that has to be cleared. A session whose Open failed has no engine set and leaves the URL opener
// alone.
DesktopSession::Impl::~Impl() {
    if (engine) Application::SetUrlOpener(nullptr);
    if (engine)
        if (auto* draw = engine->FindService<DesktopDrawService>()) draw->session = nullptr;
    // The ImGui backends release GL and SDL resources, so they go before the context and the
    // window.
    if (imguiUp) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    // GL objects go while their context is still current.
    scene.reset();
    ui.reset();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (sdlUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

DesktopSession::DesktopSession() : impl_(std::make_unique<Impl>()) {}
DesktopSession::~DesktopSession() = default;

bool DesktopSession::Open(Engine& engine, const WindowOptions& o, std::string& error) {
    Impl& s = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    s.sdlUp = true;
    // SDL falls back to drivers that draw nowhere; a window nobody can see is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL_InitSubSystem succeeds with these drivers too, so its return value alone does not prove
    // that there is a screen.
    if (driver.empty() || driver == "dummy" || driver == "offscreen") {
        error = "no display could be reached (DISPLAY or WAYLAND_DISPLAY names none)";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A window never starts larger than the screen it opens on.
    int width = o.width, height = o.height;
    // Each side is limited on its own: 1280x720 on a usable area of 1024x700 opens as 1024x700. If
    // the bounds cannot be read, the requested size stands.
    if (SDL_Rect usable;
        SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    s.window = SDL_CreateWindow(
        o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    // The swap interval and the scene's GL objects both belong to the current context, so this
    // comes before the next steps.
    SDL_GL_MakeCurrent(s.window, s.gl);
    s.shownVSync = !(o.vsync && DisplaySettings::vSync());  // applied below
    s.ApplyDisplaySettings();
    if (!s.scene->Init(error)) return false;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the player's files
    ImGui::StyleColorsDark();
    s.ui->LoadFont();
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only once both backends are up, since Handle and the destructor use them on the strength
    // of this flag.
    s.imguiUp = true;

    // Nothing below makes Open fail, so the engine is attached only to a window that works.
    s.engine = &engine;
    int w = 0, h = 0;
    // Window units rather than drawable pixels, because SDL reports mouse positions in them.
    SDL_GetWindowSize(s.window, &w, &h);
    s.input.SetWindowHeight(h);
    InputFeed::ScreenSize(w, h);
    InputFeed::Capabilities(false, false);  // a desktop has no accelerometer or gyroscope

    auto out = std::make_unique<OpenAlOutput>();
    std::string soundError;
    // A missing sound device is only a warning; the window opens all the same.
    if (out->Open(soundError, o.hrtf)) {
        engine.GetService<AudioService>().SetOutput(std::move(out));
        s.sound = true;
    } else {
        Log::Warning("The game is silent: " + soundError);
    }
    engine.GetService<DesktopDrawService>().session = &s;
    // Links open in the player's browser; SDL starts it directly, without a shell.
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            Log::Warning("Could not open " + url + ": " + SDL_GetError());
    });
    // Restarts the clock, so the first FrameTime does not count the time spent opening the window
    // and the sound device.
    s.lastCounter = SDL_GetPerformanceCounter();
    return true;
}

// In the switch, break lets the event go on to the game's input, while return keeps it from the
// game. ImGui sees every event first, once it is up.
void DesktopSession::Impl::Handle(const SDL_Event& e) {
    if (imguiUp) ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        // Only a flag: PumpEvents still drains the queue and then reports the close.
        case SDL_QUIT: closed = true; return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            break;
        case SDL_KEYDOWN: {
            // A held key must not toggle the overlay or full screen again and again; the repeat
            // itself still goes on to the input.
            if (e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F1) overlay = !overlay;
            const bool altEnter =
                (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || altEnter) {
                // Changes the setting only. ApplyDisplaySettings switches the window at the end of
                // the same PumpEvents.
                DisplaySettings::SetFullScreen(!DisplaySettings::fullScreen());
                if (altEnter) return;  // not a Return for the game
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index, but in the removal event it is an instance id, so
            // the pad is stored under its instance id. SDL also sends this event for pads already
            // plugged in at start.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
                SDL_GameControllerClose(it->second);
                pads.erase(it);
            }
            return;
        default: break;
    }
    // Clicks on the overlay's own window are the overlay's, not the game's.
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    if (overlay && mouse && ImGui::GetIO().WantCaptureMouse) return;
    input.Handle(e);
}

// The order matters: all events first, then one Flush of the combined axes, then the display
// settings, so that a shortcut pressed now takes effect now. A session without a window counts as
// closed.
bool DesktopSession::PumpEvents() {
    Impl& s = *impl_;
    if (!s.window) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) s.Handle(e);
    s.input.Flush();
    s.ApplyDisplaySettings();
    return !s.closed;
}

double DesktopSession::FrameTime() {
    Impl& s = *impl_;
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = s.lastCounter ? static_cast<double>(now - s.lastCounter) /
                                    static_cast<double>(SDL_GetPerformanceFrequency())
                              : 1.0 / 60.0;
    s.lastCounter = now;
    // The engine is never stepped by zero or negative time.
    if (dt <= 0) dt = 1.0 / 1000.0;
    if (dt > kMaxFrameTime) dt = kMaxFrameTime;
    // The smoothed time moves a twentieth of the way to each new frame: 16 ms followed by a 36 ms
    // frame gives 15.2 + 1.8 = 17 ms. The first frame is taken as it is.
    s.stats.frameSeconds = dt;
    s.stats.smoothSeconds =
        s.stats.smoothSeconds > 0 ? s.stats.smoothSeconds * 0.95 + dt * 0.05 : dt;
    return dt;
}

void DesktopSession::Impl::ListenFromCamera() {
    // Without a listener in the scene, the ears go with the camera.
    AudioService& audio = engine->GetService<AudioService>();
    // A listener in the scene takes precedence, so its placement is not overwritten from here.
    if (audio.listener()) return;
    if (const Camera* cam = Camera::main()) {
        const Transform* t = cam->transform();
        audio.output().SetListener(t->position(), t->rotation(), AudioListener::volume());
    }
}

// Runs inside Engine::Step and leaves the picture in the back buffer for Present. The scene goes
// first, because the interface and the overlay are gathered between ImGui's NewFrame and Render
// and are drawn over it.
void DesktopSession::Impl::Render() {
    if (!window) return;
    ListenFromCamera();
    int fbw = 0, fbh = 0, w = 0, h = 0;
    // On a high-density screen the two sizes differ: a 1280x720 window may have 2560x1440 pixels.
    // The scene is drawn in pixels, the interface is laid out in window units.
    SDL_GL_GetDrawableSize(window, &fbw, &fbh);
    SDL_GetWindowSize(window, &w, &h);
    scene->Draw(*engine, fbw, fbh);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ui->Draw(*engine, static_cast<float>(h));
    // Read after both renderers have drawn, so the overlay shows this frame's counts.
    stats.triangles = scene->lastTriangles();
    stats.interfaceItems = ui->lastItems();
    stats.meshes = scene->lastItems();
    stats.lights = scene->lastLights();
    stats.sound = sound;
    if (overlay) DrawDebugOverlay(*engine, stats, status);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Compares each setting with what the window last showed and calls SDL only on a change, so it is
// cheap to run every frame. The window and its current context must exist.
void DesktopSession::Impl::ApplyDisplaySettings() {
    if (const bool full = DisplaySettings::fullScreen(); full != shownFullScreen) {
        shownFullScreen = full;
        // The desktop kind of full screen keeps the monitor's resolution; 0 returns to a window.
        SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (const bool sync = DisplaySettings::vSync(); sync != shownVSync) {
        shownVSync = sync;
        // Adaptive sync where the driver has it, else plain; off when the player says so.
        if (!sync)
            SDL_GL_SetSwapInterval(0);
        else if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    }
    // The pointer is held only while the window has the focus, so another window can
    // always be reached.
    const bool capture = DisplaySettings::cursorLocked() && Application::isFocused();
    if (capture != shownCaptured) {
        shownCaptured = capture;
        SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    }
}

// Waits until one frame period after the previous present. It does nothing with vsync on, which
// paces the swaps itself, or with a target of zero or less.
void DesktopSession::Impl::CapFrameRate() {
    const int fps = DisplaySettings::targetFrameRate();
    const uint64_t freq = SDL_GetPerformanceFrequency();
    if (!shownVSync && fps > 0 && lastPresent) {
        // At 60 fps and a counter of 1,000,000,000 ticks a second this is 16,666,666 ticks. After
        // 10 ms of work about 6.67 ms remain: SDL_Delay gets 6 - 1 = 5, and the loop spins for the
        // rest. Sleeping only when more than 2 ms remain keeps that subtraction from wrapping
        // below zero.
        const uint64_t frame = freq / static_cast<uint64_t>(fps);
        const uint64_t due = lastPresent + frame;
        uint64_t now = SDL_GetPerformanceCounter();
        // Sleep most of the wait, then spin the last millisecond for an even pace.
        if (now + freq / 500 < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / freq) - 1);
        while ((now = SDL_GetPerformanceCounter()) < due) {
        }
    }
    // Counted from now and not from the due time, so a late frame is not followed by a burst of
    // short ones.
    lastPresent = SDL_GetPerformanceCounter();
}

void DesktopSession::Present() {
    if (!impl_->window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    // Before the swap, after which the back buffer's contents are undefined.
    impl_->screenshot.AfterFrame(w, h);
    // Waiting here rather than after the swap spaces the swaps themselves evenly.
    impl_->CapFrameRate();
    SDL_GL_SwapWindow(impl_->window);
}

void DesktopSession::SetStatus(StatusLines status) {
    // Kept until the next call; Render reads it only while the overlay is shown.
    impl_->status = std::move(status);
}

bool DesktopSession::soundOpen() const {
    // The outcome of Open; it does not follow a device lost later.
    return impl_->sound;
}

}  // namespace host::desktop
