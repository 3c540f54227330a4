#pragma once

#include <string>
#include <typeinfo>

namespace Platform::Engine
{
class Behaviour;
class Object;
} // namespace Platform::Engine

namespace Platform::Engine::detail
{

// The readable (demangled) name of a class, such as "CorvaFramework::NoneBehaviour".
std::string TypeName(const std::type_info& type);
std::string TypeNameOf(const Object& object);
// "<class> on scene object '<name>'", for log lines about a behaviour.
std::string Describe(const Behaviour& behaviour);

} // namespace Platform::Engine::detail
