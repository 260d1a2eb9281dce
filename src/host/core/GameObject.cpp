/*
 * Keeps an object's active state in step with its ancestors, passes messages to its components,
 * and looks objects up in the current engine's list. A change of the own flag is worked out for
 * this object first and then pushed down through its children, with the engine told of each
 * component affected. The searches walk the engine's list in its order and consider only live
 * objects that are active in the hierarchy.
 */
#include "host/core/GameObject.h"

#include "host/core/Engine.h"
#include "host/core/Log.h"

namespace host {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

Scene GameObject::scene() const {
    return Engine::Current().SceneByHandle(sceneHandle_);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    // Taken before the move below empties `c`; the object's list owns the component from then on.
    Component* p = c.get();
    p->gameObject_ = this;
    p->type_ = &type;
    components_.push_back(std::move(c));
    // Comes last, so that the engine receives a component that already knows its object and type
    // and is in the list.
    Engine::Current().RegisterComponent(p);
    return p;
}

void GameObject::SetActive(bool active) {
    // Setting the same value again runs no hooks and raises no event.
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    OnHierarchyChanged(was);
    // Raised after the whole subtree is refreshed. `active` is the own flag: it can be true while
    // an inactive parent keeps the object inactive.
    if (activeSwitched.size()) activeSwitched.Invoke(*this, active);
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    (void)wasActiveInHierarchy;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // Reads the parent's stored result, so parents must be refreshed before children. With
    // activeSelf_ true under an inactive parent, `now` is false; a root depends on its own flag
    // alone.
    bool now = activeSelf_ &&
               (!transform_.parent() || transform_.parent()->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        // Stored before the loop, so code run from it already sees the new state.
        activeInHierarchy_ = now;
        Engine& engine = Engine::Current();
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now)
                engine.Activate(c);
            else
                engine.Deactivate(c);
        }
    }
    // Children follow even when this object's state did not change (re-parenting).
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject()->RefreshActive();
}

void GameObject::SendMessage(std::string_view message, const MessageArg& arg,
                             SendMessageOptions options) {
    bool received = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // One component that takes the message is enough to avoid the error below; the rest are
        // still called.
        if (c.isAlive() && c.CallMessage(message, arg)) received = true;
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(message) + " has no receiver!");
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    // "A/B/C" splits into "A" and "B/C"; without a slash, `first` is the whole name.
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : Engine::Current().objects()) {
        if (!o->isAlive() || !o->activeInHierarchy_) continue;
        if (slash == std::string_view::npos) {
            if (o->name_ == nameOrPath) return o.get();
        } else if (!o->transform_.parent() && o->name_ == first) {
            Transform* t = o->transform_.Find(nameOrPath.substr(slash + 1));
            // When the rest of the path leads to nothing active, the search goes on, as another
            // root may have the same name.
            if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : Engine::Current().objects())
        if (o->isAlive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Current().objects())
        if (o->isAlive() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

}  // namespace host
