#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/SiblingList.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Engine
{

class RectTransform;

// A named node of the scene: active flag, layer, parent and children, and the components that give it
// behaviour. Created with SceneObject::Create and owned by the engine until destroyed.
class SceneObject final : public Object
{
public:
    // A new active root object in the current engine's scene.
    static SceneObject* Create(std::string name);

    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool ActiveSelf() const noexcept { return m_activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const noexcept { return m_activeInHierarchy; }
    // Runs the enable or disable hooks of every behaviour whose state changes; deactivation stops the
    // routines hosted below.
    void SetActive(bool active);

    // Marked as not moving (the batching and lighting hint); nothing else reads it here.
    bool IsStatic() const noexcept { return m_isStatic; }
    void SetStatic(bool isStatic) noexcept { m_isStatic = isStatic; }

    int Layer() const noexcept { return m_layer; }
    // 0..31; anything else is logged as an error and ignored.
    void SetLayer(int layer);

    SceneObject* Parent() const noexcept { return m_parent; }
    // nullptr makes the object a root. Refused (logged) for a destroyed parent or one of its descendants.
    void SetParent(SceneObject* parent);
    SceneObject& Root() noexcept;
    std::size_t ChildCount() const noexcept { return m_children.Count(); }
    SceneObject* Child(std::size_t index) const noexcept;
    // Descendant by names separated by '/', such as "a/b/c": first child of each name, inactive ones
    // included; nullptr when a step is missing or the path is empty.
    SceneObject* FindChild(std::string_view path) const;

    Transform& GetTransform() noexcept { return m_transform; }
    const Transform& GetTransform() const noexcept { return m_transform; }
    // The layout rectangle of a UI object; nullptr until AddRectTransform.
    RectTransform* GetRectTransform() const noexcept { return m_rect.get(); }
    // Gives the object a rect transform (once; later calls answer the same one), placed where the object
    // is now: the current local position becomes its anchored position. UI components add it themselves.
    RectTransform& AddRectTransform();

    // Marked by Object::DontDestroyOnLoad (the mark is read on roots).
    bool SurvivesSceneLoad() const noexcept { return m_survivesSceneLoad; }

    // Constructs a T, attaches it and runs its created hook (Awake) and, when active and enabled, its
    // enable hook before returning. nullptr (logged) while the object is being destroyed.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    // First component of class T or derived from it, in the order they were added.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetOrAddComponent();

    std::size_t ComponentCount() const noexcept { return m_components.size(); }
    // Whether a canvas is among the components (enabled or not): lets UI walks skip the search.
    bool HasCanvas() const noexcept { return m_canvasCount > 0; }
    Component* ComponentAt(std::size_t index) const noexcept;

    ~SceneObject() override;

    // The object's tag ("Untagged" at first); HasTag compares it whole.
    const std::string& Tag() const noexcept { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool HasTag(std::string_view tag) const noexcept { return m_tag == tag; }

private:
    friend class detail::ObjectRegistry;
    friend class detail::SiblingList;

    explicit SceneObject(std::string name);
    bool Attach(std::unique_ptr<Component> component);

    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_survivesSceneLoad = false;
    bool m_isStatic = false;
    int m_layer = 0;
    SceneObject* m_parent = nullptr;
    detail::SiblingList m_children;
    // Its slot in its parent's children or among the roots.
    std::size_t m_siblingSlot = 0;
    std::vector<std::unique_ptr<Component>> m_components;
    std::size_t m_registryIndex = 0;
    int m_canvasCount = 0;
    Transform m_transform{*this};
    std::unique_ptr<RectTransform> m_rect;
    std::string m_tag = "Untagged";
};

template <class T, class... Args> T* SceneObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    detail::FrameHooks<T>::Mark(*component);
    T* added = component.get();
    return Attach(std::move(component)) ? added : nullptr;
}

template <class T> T* SceneObject::GetComponent() const
{
    for (const auto& component : m_components)
    {
        if (auto* typed = dynamic_cast<T*>(component.get()))
        {
            return typed;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : m_components)
    {
        if (auto* typed = dynamic_cast<T*>(component.get()))
        {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T> T* SceneObject::GetOrAddComponent()
{
    if (T* existing = GetComponent<T>())
    {
        return existing;
    }
    return AddComponent<T>();
}

template <class T> T* Component::GetComponent() const
{
    return m_owner->GetComponent<T>();
}

} // namespace Platform::Engine
