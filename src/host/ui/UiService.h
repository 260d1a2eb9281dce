#pragma once
// The interface facility: canvases, cross-fades, and pointer handling.
//
// At BeginFrame, right after input is published, every pointer (each finger by id,
// and the mouse as -1) is hit-tested against the raycast-target graphics of the
// enabled root canvases (topmost: highest sortingOrder, then the last drawn, that
// is later siblings and children over their parents). A press goes to the first
// Selectable on the hit object or its ancestors; releasing over the same one clicks
// it. Cross-fades advance in the Animation phase, in game time.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Object.h"
#include "host/core/Service.h"
#include "host/math/Vector.h"

namespace host {

class Canvas;
class EventSystem;
class GameObject;
class Graphic;
class Selectable;
class Transform;

class UiService : public Service {
public:
    UiService();
    void OnPhase(FramePhase phase) override;

    /// The topmost raycast-target graphic at a screen point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;
    /// Clicks the Button on the active object at `path` ("Canvas/Menu/NewGame").
    /// False with `error` filled when there is no such object or button, or it is
    /// not interactable.
    static bool ExecuteClick(std::string_view path, std::string& error);

    bool IsPointerOver(int pointerId) const;
    bool IsPointerDragging(int pointerId, int threshold) const;

    // --- bookkeeping for the components ---
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddEventSystem(EventSystem* e);
    void RemoveEventSystem(EventSystem* e);
    EventSystem* currentEventSystem() const;
    void AddFade(Graphic* g);
    void RemoveFade(Graphic* g);

private:
    struct Pointer {
        int id = 0;
        bool live = false;
        bool seen = false;  // still reported by input this frame
        // Whether the pointer is over an element is asked rarely (on a touch's first
        // frame, mostly) but costs a walk of the interface: found on demand, once a frame.
        mutable bool over = false;
        mutable int overFrame = -1;
        bool pressed = false;
        Vector2 position, pressPosition;
        Ref<Selectable> press;
    };
    static constexpr int kPointers = 11;  // ten fingers and the mouse

    void ProcessPointers();
    Pointer& PointerFor(int id);
    void Press(Pointer& p);
    void Release(Pointer& p, bool click);
    void AdvanceFades();
    void UpdateHover(const Pointer& mouse, bool buttonChanged);
    void HitTree(Transform* t, Vector2 point, bool blocked, Graphic*& hit) const;

    std::vector<Canvas*> canvases_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<Graphic*> fades_;
    std::array<Pointer, kPointers> pointers_{};
    // What the mouse rests over, found again only when it moved or a button changed.
    Ref<Selectable> hovered_;
    Ref<Selectable> shownPressed_;
    Vector2 hoverAt_{-1.0f, -1.0f};
};

}  // namespace host
