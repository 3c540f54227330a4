#pragma once
// A bag of engine components of one scene object, each found once (on the object or on a child at a
// path) and kept under a key of the caller's choice. A destroyed component counts as absent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

// A key of the bag: none, a text (equal by value), a number or enumeration value, or an object (equal
// by identity).
class ComponentKey
{
public:
    ComponentKey() = default;
    ComponentKey(std::nullptr_t) {}
    ComponentKey(std::string text) : m_Value(std::move(text)) {}
    ComponentKey(const char* text) : m_Value(text != nullptr ? Value(std::string(text)) : Value()) {}
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) ComponentKey(T value)
        : m_Value(static_cast<std::int64_t>(value))
    {
    }
    ComponentKey(const void* object) : m_Value(object != nullptr ? Value(object) : Value()) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(m_Value); }
    friend bool operator==(const ComponentKey&, const ComponentKey&) = default;
    std::size_t Hash() const;

private:
    using Value = std::variant<std::monostate, std::string, std::int64_t, const void*>;
    Value m_Value;
};

struct ComponentKeyHash
{
    std::size_t operator()(const ComponentKey& key) const { return key.Hash(); }
};

// A component class chosen at run time: how to find one on an object and how to add one.
struct ComponentClass
{
    const std::type_info* type = nullptr;
    Platform::Engine::Component* (*find)(const Platform::Engine::SceneObject&) = nullptr;
    // None for a class that cannot be added (abstract, or without a default constructor).
    Platform::Engine::Component* (*add)(Platform::Engine::SceneObject&) = nullptr;

    template <class T> static ComponentClass Of()
    {
        static_assert(std::is_base_of_v<Platform::Engine::Component, T>, "a component class");
        ComponentClass result;
        result.type = &typeid(T);
        result.find = [](const Platform::Engine::SceneObject& object) -> Platform::Engine::Component*
        { return object.GetComponent<T>(); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        {
            result.add = [](Platform::Engine::SceneObject& object) -> Platform::Engine::Component*
            { return object.AddComponent<T>(); };
        }
        return result;
    }
};

class Components
{
public:
    using ComponentMap = Platform::Runtime::OrderedDictionary<
        ComponentKey, Platform::Engine::ObjectRef<Platform::Engine::Component>, ComponentKeyHash>;
    using PathMap = Platform::Runtime::OrderedDictionary<ComponentKey, std::string, ComponentKeyHash>;

    // Finds the component (on the object, or on the child at `path`), adds it when missing and
    // `addMissing` is set, and keeps it under the key (replacing what the key held). False, keeping
    // nothing, without a key or object, without such a child, or when there is still no component.
    bool Attach(Platform::Engine::SceneObject* object, const ComponentKey& key, const ComponentClass& type,
                std::string_view path, bool addMissing);
    template <class T>
    bool Attach(Platform::Engine::SceneObject* object, const ComponentKey& key, std::string_view path,
                bool addMissing)
    {
        return Attach(object, key, ComponentClass::Of<T>(), path, addMissing);
    }

    bool Has(const ComponentKey& key) const { return Get(key) != nullptr; }
    // None when absent or destroyed.
    Platform::Engine::Component* Get(const ComponentKey& key) const;
    // None also when the component is of another class.
    template <class T> T* Get(const ComponentKey& key) const { return dynamic_cast<T*>(Get(key)); }
    // Forgets the key; with `destroy`, a live component is destroyed at once.
    void Detach(const ComponentKey& key, bool destroy);
    // Forgets every key; the components stay on their objects.
    void Clear();

    const ComponentMap& AllComponents() const { return m_Components; }
    void SetAllComponents(ComponentMap components) { m_Components = std::move(components); }
    const PathMap& AllComponentPaths() const { return m_ComponentPaths; }
    void SetAllComponentPaths(PathMap paths) { m_ComponentPaths = std::move(paths); }

private:
    ComponentMap m_Components;
    PathMap m_ComponentPaths;
};

} // namespace CorvaFramework
