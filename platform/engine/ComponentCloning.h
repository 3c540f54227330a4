#pragma once

#include "platform/engine/Component.h"
#include "platform/runtime/TypeRegistry.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Platform::Engine
{

class Component;

// Whether a layer has put T in the type registry already (cloning layers register what nobody did).
template <class T> bool IsRegisteredType()
{
    return Runtime::TypeRegistry::Instance().Find(typeid(T)) != nullptr;
}

// The whitelist of component classes that Instantiate copies (and bundle templates may carry). A class
// is allowed once its layer has registered it in the type registry (its full name and field list) and
// whitelisted it here at start-up; the copy is a new component made by the whitelisted factory, whose
// registered fields (readable, writable, not marked non-serialized) are copied from the original before
// its Awake runs. Any other component is left out of a copy, with a logged warning. Process-wide, like the
// type registry; any thread.
class ComponentCloning
{
public:
    using Factory = std::unique_ptr<Component> (*)();

    // Throws std::logic_error when T is not in the type registry. Allowing a class again changes nothing.
    template <class T> static void Allow()
    {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "a cloneable component is a default-constructible component class");
        Add(typeid(T),
            []
            {
                auto made = std::make_unique<T>();
                detail::FrameHooks<T>::Mark(*made);
                return std::unique_ptr<Component>(std::move(made));
            });
    }

    static bool IsAllowed(const std::type_info& type);
    // The registry's entry and the factory of an allowed class; nullptr for others.
    static const Runtime::TypeInfo* RegisteredType(const std::type_info& type);
    static Factory FactoryOf(const std::type_info& type);

    ComponentCloning() = delete;

private:
    static void Add(const std::type_info& type, Factory factory);
};

} // namespace Platform::Engine
