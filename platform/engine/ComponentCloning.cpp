/*
 * Keeps a process-wide table from component class to the factory that makes a new one. Add admits
 * a class only if the type registry knows it, and FactoryOf is the one lookup that the other
 * queries go through. A single mutex guards both.
 */
#include "platform/engine/ComponentCloning.h"

#include "platform/engine/detail/TypeName.h"

#include <mutex>
#include <unordered_map>

namespace Platform::Engine
{

namespace
{

struct Whitelist
{
    std::mutex lock;
    std::unordered_map<std::type_index, ComponentCloning::Factory> factories;
};

Whitelist& Allowed()
{
    // Built on first use, so start-up code may register classes in whatever order it runs.
    static Whitelist whitelist;
    return whitelist;
}

} // namespace

void ComponentCloning::Add(const std::type_info& type, Factory factory)
{
    if (Runtime::TypeRegistry::Instance().Find(std::type_index(type)) == nullptr)
    {
        throw std::logic_error("component class " + detail::TypeName(type) +
                               " must be registered in the type registry before it can be cloned");
    }
    std::lock_guard guard(Allowed().lock);
    // emplace leaves an existing entry alone, so the first factory given for a class stays.
    Allowed().factories.emplace(std::type_index(type), factory);
}

bool ComponentCloning::IsAllowed(const std::type_info& type)
{
    return FactoryOf(type) != nullptr;
}

const Runtime::TypeInfo* ComponentCloning::RegisteredType(const std::type_info& type)
{
    return IsAllowed(type) ? Runtime::TypeRegistry::Instance().Find(std::type_index(type)) : nullptr;
}

ComponentCloning::Factory ComponentCloning::FactoryOf(const std::type_info& type)
{
    std::lock_guard guard(Allowed().lock);
    const auto it = Allowed().factories.find(std::type_index(type));
    return it != Allowed().factories.end() ? it->second : nullptr;
}

} // namespace Platform::Engine
