/*
 * Turns input into interface events and steps the running cross-fades. Touches and mouse are
 * copied into a fixed table of pointers; a press looks up a Selectable and remembers it, drags go
 * to that remembered one, and a release clicks it only if the pointer is still over it. Hover
 * display is worked out last, from the mouse alone. The canvas, event system and fade lists hold
 * plain pointers and own nothing, so an entry has to be removed before its object is destroyed.
 */
#include "host/ui/UiService.h"

#include <algorithm>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/input/InputService.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/Selectable.h"

namespace host {

UiService::UiService() {
    // Input must be published before pointers are read in the same phase.
    Engine::Current().GetService<InputService>();
    Engine::Current().SubscribePhase(FramePhase::BeginFrame, this);
    Engine::Current().SubscribePhase(FramePhase::Animation, this);
    canvases_.reserve(8);
    fades_.reserve(16);
}

void UiService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::BeginFrame) ProcessPointers();
    if (phase == FramePhase::Animation) AdvanceFades();
}

// --- hit testing --------------------------------------------------------------------------

void UiService::HitTree(Transform* t, Vector2 point, bool blocked, Graphic*& hit) const {
    // A parent is tested before its children and each match overwrites `hit`, so the last match in
    // drawing order wins.
    GameObject* go = t->gameObject();
    // An inactive object ends the walk for its whole subtree.
    if (!go->activeInHierarchy() || !go->isAlive()) return;
    // The order of the two tests matters: ignoring the parents lifts an inherited block first,
    // then the group's own setting may block again. `blocked` is passed by value, so the result
    // reaches this subtree but not the siblings.
    if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) blocked = false;
        if (!g->blocksRaycasts) blocked = true;
    }
    if (!blocked)
        if (Graphic* gr = go->GetComponent<Graphic>())
            if (gr->enabled() && gr->raycastTarget() && gr->screenRect().Contains(point)) hit = gr;
    // Children are visited even while blocked, because a group further down may ignore its parents
    // and lift the block.
    for (Transform* c : t->children()) HitTree(c, point, blocked, hit);
}

Graphic* UiService::Raycast(Vector2 point) const {
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Graphic* hit = nullptr;
        HitTree(c->transform(), point, false, hit);
        // On equal order the later canvas in the list wins: with orders 5, 0, 5 the third canvas
        // replaces the first.
        if (hit && (!best || c->sortingOrder >= bestOrder)) {
            best = hit;
            bestOrder = c->sortingOrder;
        }
    }
    return best;
}

namespace {
// The search goes up the ancestors, so a press on a label inside a button resolves to the button.
Selectable* HandlerOf(Graphic* g) {
    return g ? g->gameObject()->GetComponentInParent<Selectable>() : nullptr;
}
}  // namespace

// --- pointers -----------------------------------------------------------------------------

UiService::Pointer& UiService::PointerFor(int id) {
    // A live entry with this id is returned with its state kept; otherwise the first free slot is
    // reset for it. When all slots are live, the last one is reset and reused.
    Pointer* free = nullptr;
    for (Pointer& p : pointers_) {
        if (p.live && p.id == id) return p;
        if (!p.live && !free) free = &p;
    }
    Pointer& p = free ? *free : pointers_.back();
    p = Pointer{};
    p.id = id;
    p.live = true;
    return p;
}

void UiService::Press(Pointer& p) {
    p.pressed = true;
    p.pressPosition = p.position;
    Selectable* s = HandlerOf(Raycast(p.position));
    // Remembered even when not interactable; drag and release test that again at their own time.
    p.press = s;
    if (s && s->IsInteractable()) s->OnPointerDown(p.position);
}

void UiService::Release(Pointer& p, bool click) {
    // The target is copied out and the pointer cleared before the click runs, so the click handler
    // already sees this press as ended. A cancelled touch passes false for `click` and only
    // clears.
    Selectable* s = p.press.get();
    p.pressed = false;
    p.press.reset();
    if (click && s && HandlerOf(Raycast(p.position)) == s && s->IsInteractable())
        s->OnPointerClick();
}

void UiService::ProcessPointers() {
    InputService& in = Engine::Current().GetService<InputService>();
    // Without an event system every pointer is forgotten, so a press begun earlier cannot turn
    // into a click later.
    if (!currentEventSystem()) {
        for (Pointer& p : pointers_) p = Pointer{};
        return;
    }
    // The marks are cleared, set again by the touches reported this frame, and then used below to
    // drop fingers that are no longer reported.
    for (Pointer& p : pointers_) p.seen = false;
    for (const Touch& t : in.touches()) {
        Pointer& p = PointerFor(t.fingerId);
        p.seen = true;
        // A moved finger loses its cached answer for IsPointerOver, which may have been found at
        // the old position.
        if (!(p.position == t.position)) p.overFrame = -1;
        // Has to be stored before Press and Release, which raycast at this position.
        p.position = t.position;
        if (t.phase == TouchPhase::Began)
            Press(p);
        else if (p.press && (t.phase == TouchPhase::Moved)) {
            if (Selectable* s = p.press.get(); s && s->IsInteractable())
                s->OnPointerDrag(t.position);
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(p, t.phase == TouchPhase::Ended);
    }
    for (Pointer& p : pointers_)
        if (p.live && !p.seen && p.id >= 0) p = Pointer{};  // the finger has gone
    // The mouse, pointer -1: always present.
    Pointer& m = PointerFor(-1);
    // Kept to tell a real move from a mouse held still; only a move is sent as a drag.
    Vector2 was = m.position;
    m.position = in.mousePosition();
    m.overFrame = -1;
    if (in.KeyDown(KeyCode::Mouse0))
        Press(m);
    else if (m.pressed && m.press && !(was == m.position))
        if (Selectable* s = m.press.get(); s && s->IsInteractable()) s->OnPointerDrag(m.position);
    // Tested apart from the press, so a button that goes down and up within one frame still gives
    // a press and then a click.
    if (in.KeyUp(KeyCode::Mouse0) && m.pressed) Release(m, true);
    // Comes after press and release, so the display follows the state they leave behind.
    UpdateHover(m, in.KeyDown(KeyCode::Mouse0) || in.KeyUp(KeyCode::Mouse0));
}

void UiService::UpdateHover(const Pointer& mouse, bool buttonChanged) {
    Selectable* hovered = hovered_.get();
    // The raycast walks the interface, so it is repeated only when the button or position changed
    // or the hovered element went inactive.
    if (buttonChanged || !(mouse.position == hoverAt_) ||
        (hovered && !hovered->isActiveAndEnabled())) {
        hoverAt_ = mouse.position;
        hovered = HandlerOf(Raycast(mouse.position));
    }
    Selectable* pressed = mouse.pressed ? mouse.press.get() : nullptr;
    if (hovered == hovered_.get() && pressed == shownPressed_.get()) return;
    // Both old elements are cleared before the new state is set, so one that stays hovered or
    // pressed ends with its new state and not the cleared one.
    if (Selectable* old = hovered_.get()) old->SetPointerState(false, false);
    if (Selectable* old = shownPressed_.get()) old->SetPointerState(false, false);
    hovered_ = hovered;
    shownPressed_ = pressed;
    // The second argument is true only while the mouse is over the very element it pressed;
    // dragging off shows it as not pressed.
    if (hovered) hovered->SetPointerState(true, pressed == hovered);
    if (pressed && pressed != hovered) pressed->SetPointerState(false, false);
}

bool UiService::IsPointerOver(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.live && p.id == pointerId) {
            // The cached answer serves for the rest of the frame, so repeated questions cost one
            // raycast.
            if (p.overFrame != Time::frameCount()) {
                p.over = Raycast(p.position) != nullptr;
                p.overFrame = Time::frameCount();
            }
            return p.over;
        }
    return false;
}

// Measures the straight distance from the press point, not the path travelled: 3 across and 4 up
// gives 5, which meets a threshold of 5. Moving back near the start makes it false again.
bool UiService::IsPointerDragging(int pointerId, int threshold) const {
    for (const Pointer& p : pointers_)
        if (p.live && p.id == pointerId && p.pressed)
            return (p.position - p.pressPosition).magnitude() >= static_cast<float>(threshold);
    return false;
}

bool UiService::ExecuteClick(std::string_view path, std::string& error) {
    GameObject* go = GameObject::Find(path);
    if (!go) {
        error = "no active object at '" + std::string(path) + "'";
        return false;
    }
    Button* b = go->GetComponent<Button>();
    if (!b) {
        error = "object '" + std::string(path) + "' has no Button";
        return false;
    }
    if (!b->Click()) {
        error = "button '" + std::string(path) + "' is not interactable";
        return false;
    }
    return true;
}

// --- bookkeeping --------------------------------------------------------------------------

void UiService::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiService::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

void UiService::AddEventSystem(EventSystem* e) {
    // Adding one again moves it to the end, and the last entry is the current one. Removing that
    // makes the one before it current.
    std::erase(eventSystems_, e);
    eventSystems_.push_back(e);
}
void UiService::RemoveEventSystem(EventSystem* e) {
    std::erase(eventSystems_, e);
}
EventSystem* UiService::currentEventSystem() const {
    return eventSystems_.empty() ? nullptr : eventSystems_.back();
}

void UiService::AddFade(Graphic* g) {
    if (std::find(fades_.begin(), fades_.end(), g) == fades_.end()) fades_.push_back(g);
}
void UiService::RemoveFade(Graphic* g) {
    std::erase(fades_, g);
}

void UiService::AdvanceFades() {
    // A fade step may start or end other fades (listeners); index afresh each time.
    for (size_t i = 0; i < fades_.size();) {
        if (fades_[i]->AdvanceFade())
            ++i;
        else
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace host
