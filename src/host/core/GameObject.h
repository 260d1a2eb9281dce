#pragma once
// An object of a scene: name, tag, layer, active flag, its transform and its
// components in the order they were added. Created and destroyed through the
// engine; Destroy takes effect at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"

namespace host {

struct Scene;

enum class SendMessageOptions : int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    /// Creates an active root object in the active scene.
    static GameObject* Create(std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    /// Marked in the scene data as walkable or blocking geometry for the navigation mesh.
    bool navigationStatic() const { return navigationStatic_; }
    void SetNavigationStatic(bool s) { navigationStatic_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs Awake (the first time) and OnEnable; deactivating runs
    /// OnDisable and ends the routines of the object and its children.
    void SetActive(bool active);
    /// Every change of an object's own active flag through SetActive (for tools that
    /// follow a run).
    static inline Event<const GameObject&, bool> activeSwitched;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    /// The scene that owns the object (the persistent one after DontDestroyOnLoad).
    Scene scene() const;
    int sceneHandle() const { return sceneHandle_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* p = c.get();
        Attach(std::move(c), ComponentTypeOf<T>());
        return p;
    }
    /// Attaches a component made elsewhere (scene loading, by type name).
    Component* Attach(std::unique_ptr<Component> c, const ComponentType& type);

    /// First component of type T (or derived), or null. Destroyed ones are skipped.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* c : transform_.children())
            if (T* p = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* p = t->gameObject()->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the message on every component of this object that has it.
    void SendMessage(std::string_view message, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    /// First active object with this name (or path "A/B/C" from a root); null if none.
    static GameObject* Find(std::string_view nameOrPath);
    /// First active object with the tag; null if none.
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Object;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (Transform* c : transform_.children())
            c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    /// Brings activeInHierarchy up to date after an activation or re-parenting.
    void OnHierarchyChanged(bool wasActiveInHierarchy);
    void RefreshActive();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool navigationStatic_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int sceneHandle_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Transform::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace host
