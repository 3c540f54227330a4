/*
 * Implements a scene node: its rect transform, lookups among its children and components, and
 * checked setters. Creation, activation, parenting and attaching go to the object registry in the
 * engine state, while searches read the node's own lists directly.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/detail/EngineState.h"

#include <string>

namespace Platform::Engine
{

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

// Defined here, where RectTransform is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
SceneObject::~SceneObject() = default;

RectTransform& SceneObject::AddRectTransform()
{
    if (!m_rect)
    {
        m_rect = std::make_unique<RectTransform>(*this);
        auto& state = detail::State();
        // Keeps the dirty list's capacity at no less than the number of rects counted, before the
        // new one is marked. Doubling makes growth rare: with room for 8, the ninth rect reserves
        // 18.
        if (++state.rectTransforms > state.dirtyRects.capacity())
        {
            state.dirtyRects.reserve(2 * state.rectTransforms);
        }
        m_rect->MarkDirty();
        m_rect->Apply();
    }
    return *m_rect;
}

SceneObject* SceneObject::Create(std::string name)
{
    return detail::State().objects.Create(std::move(name));
}

void SceneObject::SetActive(bool active)
{
    detail::State().objects.SetActive(*this, active);
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        EngineLog::LogError("A scene object's layer must be in the range [0...31], not " +
                            std::to_string(layer));
        return;
    }
    m_layer = layer;
}

void SceneObject::SetParent(SceneObject* parent)
{
    detail::State().objects.SetParent(*this, parent);
}

SceneObject& SceneObject::Root() noexcept
{
    SceneObject* object = this;
    while (object->m_parent != nullptr)
    {
        object = object->m_parent;
    }
    return *object;
}

SceneObject* SceneObject::Child(std::size_t index) const noexcept
{
    return m_children.At(index);
}

// For "a/b" the first pass finds child "a" and cuts the path to "b"; the second finds "b", sees no
// slash and returns it. There is no backtracking: if the first "a" lacks a "b", a later sibling
// "a" is not tried.
SceneObject* SceneObject::FindChild(std::string_view path) const
{
    if (path.empty())
    {
        return nullptr;
    }
    const SceneObject* current = this;
    while (true)
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // An empty step, as in "/a", "a//b" or "a/", fails the whole search.
        if (name.empty())
        {
            return nullptr;
        }
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->m_children.Items())
        {
            if (child->m_name == name)
            {
                next = child;
                break;
            }
        }
        if (next == nullptr)
        {
            return nullptr;
        }
        current = next;
        if (slash == std::string_view::npos)
        {
            return const_cast<SceneObject*>(current);
        }
        path.remove_prefix(slash + 1);
    }
}

Component* SceneObject::ComponentAt(std::size_t index) const noexcept
{
    return index < m_components.size() ? m_components[index].get() : nullptr;
}

// Ownership passes to the registry; on false AddComponent answers nullptr instead of its raw
// pointer.
bool SceneObject::Attach(std::unique_ptr<Component> component)
{
    return detail::State().objects.Attach(*this, std::move(component));
}

} // namespace Platform::Engine
