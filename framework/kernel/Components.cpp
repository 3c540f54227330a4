/*
 * Keeps two maps under the same keys: one refers to the component, the other remembers the path it
 * was found at. Attach fills both only once it has a component, and Detach and Clear remove from
 * both, so a change to one map's handling must be made to the other's.
 */
#include "framework/kernel/Components.h"

#include <functional>

namespace CorvaFramework
{

std::size_t ComponentKey::Hash() const
{
    // Hashes by the type held, so equal keys hash alike. Text "5" and number 5 may collide without
    // harm, since equality also compares which type is held.
    return std::visit(
        [](const auto& value) -> std::size_t
        {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
            {
                return 0;
            }
            else
            {
                return std::hash<T>{}(value);
            }
        },
        m_Value);
}

bool Components::Attach(Platform::Engine::SceneObject* object, const ComponentKey& key,
                        const ComponentClass& type, std::string_view path, bool addMissing)
{
    // Every refusal comes before the maps are written, so an earlier entry under the key survives
    // a failed Attach.
    if (key.IsNone() || object == nullptr || !object->IsAlive() || type.find == nullptr)
    {
        return false;
    }
    Platform::Engine::SceneObject* holder = object;
    if (!path.empty())
    {
        holder = object->FindChild(path);
        if (holder == nullptr)
        {
            return false;
        }
    }
    // Searched for before adding, so a component already on the holder is reused.
    Platform::Engine::Component* component = type.find(*holder);
    if (component == nullptr && addMissing && type.add != nullptr)
    {
        component = type.add(*holder);
    }
    if (component == nullptr)
    {
        return false;
    }
    m_Components.Set(key, Platform::Engine::ObjectRef<Platform::Engine::Component>(component));
    m_ComponentPaths.Set(key, std::string(path));
    return true;
}

Platform::Engine::Component* Components::Get(const ComponentKey& key) const
{
    if (key.IsNone())
    {
        return nullptr;
    }
    const auto* found = m_Components.Find(key);
    return found != nullptr ? found->Get() : nullptr;
}

void Components::Detach(const ComponentKey& key, bool destroy)
{
    const auto* found = m_Components.Find(key);
    if (found == nullptr)
    {
        return;
    }
    // Taken out before Remove, as found points into the entry that goes away. It is null for a
    // component already destroyed, and then only the key is dropped.
    Platform::Engine::Component* component = found->Get();
    m_Components.Remove(key);
    m_ComponentPaths.Remove(key);
    if (destroy && component != nullptr)
    {
        Platform::Engine::Object::DestroyImmediate(component);
    }
}

void Components::Clear()
{
    m_Components.Clear();
    m_ComponentPaths.Clear();
}

} // namespace CorvaFramework
