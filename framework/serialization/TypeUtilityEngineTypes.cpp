// The engine's value types (vectors, colour, rotation) and object types in the type registry, so
// that type names, defaults and boxed values know them.
#include "framework/serialization/TypeUtility.h"

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/TypeRegistryBuilder.h"

#include <initializer_list>
#include <utility>

namespace CorvaFramework
{

namespace
{

using namespace Platform::Runtime;
namespace Engine = Platform::Engine;

constexpr std::string_view kEngineAssembly =
    "Platform.Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string EngineName(std::string_view name)
{
    return std::string(TypeUtility::ENGINE_NAMESPACE) + "." + std::string(name);
}

// A value type with its arrays, lists and nullable form, which type names from tables may ask for.
template <class T>
const TypeInfo& ValueType(std::string_view name,
                          std::initializer_list<std::pair<const char*, float T::*>> fields)
{
    TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo* type = registry.Find(typeid(T));
    if (type == nullptr)
    {
        auto builder = DefineStruct<T>(EngineName(name));
        builder.Assembly(std::string(kEngineAssembly)).Serializable();
        for (const auto& [fieldName, member] : fields)
        {
            builder.Field(fieldName, member);
        }
        builder.Text([](const T& value) { return value.ToString(); });
        type = &builder.Register();
    }
    registry.ArrayOf(*type);
    registry.ListOf(*type);
    registry.NullableOf(*type);
    return *type;
}

// Engine objects are made by the engine only, so they get no factory.
template <class T> const TypeInfo& ObjectType(std::string_view name)
{
    if (const TypeInfo* type = TypeRegistry::Instance().Find(typeid(T)))
    {
        return *type;
    }
    auto builder = DefineClass<T>(EngineName(name));
    builder.Assembly(std::string(kEngineAssembly));
    if constexpr (!std::is_same_v<T, Engine::Object>)
    {
        builder.template Base<Engine::Object>();
    }
    return builder.Register();
}

EngineTypeSet RegisterEngineTypes()
{
    using Engine::Color;
    using Engine::Quaternion;
    using Engine::Vector2;
    using Engine::Vector3;
    using Engine::Vector4;
    EngineTypeSet set{};
    set.vector2 = &ValueType<Vector2>("Vector2", {{"x", &Vector2::x}, {"y", &Vector2::y}});
    set.vector3 =
        &ValueType<Vector3>("Vector3", {{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}});
    set.vector4 = &ValueType<Vector4>(
        "Vector4", {{"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}});
    set.color =
        &ValueType<Color>("Color", {{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}});
    set.quaternion = &ValueType<Quaternion>(
        "Quaternion",
        {{"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}});
    set.object = &ObjectType<Engine::Object>("Object");
    set.sceneObject = &ObjectType<Engine::SceneObject>("SceneObject");
    return set;
}

} // namespace

const EngineTypeSet& TypeUtility::EngineTypes()
{
    static const EngineTypeSet types = RegisterEngineTypes();
    return types;
}

} // namespace CorvaFramework
