#pragma once
// Type names as tables and scripts write them ("int", "string[]", "Vector3", full registry names)
// turned into registry types and back, and the default value of a type.

#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

// A basic type's short name, as the language spells it.
struct NameType
{
    std::string_view name;
    Platform::Runtime::TypeKind kind;

    const Platform::Runtime::TypeInfo& type() const
    {
        return Platform::Runtime::TypeRegistry::Instance().Builtin(kind);
    }
};

// The engine's value and object types in the registry, registered on first use under
// TypeUtility::ENGINE_NAMESPACE (a layer that registered them already is respected).
struct EngineTypeSet
{
    const Platform::Runtime::TypeInfo* vector2;
    const Platform::Runtime::TypeInfo* vector3;
    const Platform::Runtime::TypeInfo* vector4;
    const Platform::Runtime::TypeInfo* color;
    const Platform::Runtime::TypeInfo* quaternion;
    const Platform::Runtime::TypeInfo* sceneObject;
    const Platform::Runtime::TypeInfo* object; // the engine's base object
};

class TypeUtility
{
public:
    using TypeInfo = Platform::Runtime::TypeInfo;
    using TypeKind = Platform::Runtime::TypeKind;

    static constexpr std::array<NameType, 14> SHORT_NAME_TYPES = {{
        {"sbyte", TypeKind::SByte},
        {"byte", TypeKind::Byte},
        {"short", TypeKind::Int16},
        {"ushort", TypeKind::UInt16},
        {"int", TypeKind::Int32},
        {"uint", TypeKind::UInt32},
        {"long", TypeKind::Int64},
        {"ulong", TypeKind::UInt64},
        {"char", TypeKind::Char},
        {"bool", TypeKind::Boolean},
        {"float", TypeKind::Single},
        {"double", TypeKind::Double},
        {"decimal", TypeKind::Decimal},
        {"string", TypeKind::String},
    }};

    // The namespace of the engine's core types, tried in front of names nothing else knows.
    static constexpr std::string_view ENGINE_NAMESPACE = "Platform.Engine";

    static const EngineTypeSet& EngineTypes();

    // The common base of all array types (System.Array).
    static const TypeInfo& ArrayType();
    // The enumerations of framework message ids (FM), GUI control events (UCE) and GUI element message
    // ids (UM). Their layers register them at start-up (the kernel FM and UM, the GUI UCE), since this
    // layer sees neither; null before that.
    static const TypeInfo* FrameworkMessageType();
    static const TypeInfo* UIEventType();
    static const TypeInfo* UIMessageType();

    // Short names standing as whole words become full names ("int[]" is "System.Int32[]"); the
    // result is looked up as registered, then under the engine's namespace. Null when unknown;
    // never creates a type.
    static const TypeInfo* GetType(std::string_view name);
    // The full name with the basic types' full names, as whole words, back to their short names:
    // "int", "string[]", "System.Collections.Generic.List`1[[int, mscorlib, ...]]".
    static std::string GetTypeName(const TypeInfo& type);

    // False when no type has the name.
    static bool IsPrimitive(std::string_view typeName);
    static bool IsString(std::string_view typeName);
    static bool IsEnum(std::string_view typeName);
    // Whether the name ends with "]".
    static bool IsArray(std::string_view typeName);
    // The name before its last "["; ArgumentException for a name without one.
    static std::string GetElementType(std::string_view typeName);
    // The short name of the enumeration's underlying type ("int"); ArgumentException when the name
    // is not an enumeration.
    static std::string GetUnderlyingType(std::string_view typeName);

    // false, the zero of the asked numeric width, a zeroed value record or enumeration, or null for
    // reference and nullable types.
    static Platform::Runtime::Boxed GetDefault(const TypeInfo& type);
};

} // namespace CorvaFramework
