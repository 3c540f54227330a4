#pragma once

// The tagged value of the GUI's and scene objects' property bags: a kind and one payload. A text or an
// object is held through a shared handle that the value never frees; equality routes by kind and never
// throws (an object of another type than a kind needs simply compares unequal).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "framework/utility/ObjectPool.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

// A shared object of any type; none is an empty handle. Identity is the handle, or the referenced
// object for boxes of reference types (class records, arrays, lists, dictionaries).
using SObject = std::shared_ptr<const Platform::Runtime::Boxed>;

struct SValue
{
    enum class Type : int32_t
    {
        Nil = 0,
        Boolean = 1,
        Int8 = 2,
        UInt8 = 3,
        Char = 4,
        Int16 = 5,
        UInt16 = 6,
        Int32 = 7,
        UInt32 = 8,
        Int64 = 9,
        UInt64 = 10,
        Single = 11,
        Double = 12,
        String = 13,
        Object = 14,
        Vector2 = 15,
        Vector3 = 16,
        Quaternion = 17,
        Color = 18,
        SingleNull = 19,
        ColorNull = 20,
        BooleanNull = 21,
        Enum = 22,
    };

    // The payloads of the kinds that are not references; only the member of the tag has a meaning.
    union ValueUnion
    {
        unsigned char _bytes[sizeof(std::optional<Platform::Engine::Color>)];
        bool _bool;
        int8_t _int8;
        uint8_t _uint8;
        char16_t _char;
        int16_t _int16;
        uint16_t _uint16;
        int32_t _int32;
        uint32_t _uint32;
        int64_t _int64;
        uint64_t _uint64;
        float _single;
        double _double;
        Platform::Engine::Vector2 _vector2;
        Platform::Engine::Vector3 _vector3;
        Platform::Engine::Quaternion _quaternion;
        std::optional<float> _singleNull;
        std::optional<Platform::Engine::Color> _colorNull;
        Platform::Engine::Color _color;
        std::optional<bool> _booleanNull;

        ValueUnion() noexcept : _bytes{} {}
    };

    Type type = Type::Nil;
    ValueUnion _val;
    SObject obj;

    static const SValue Nil;
    static const SValue Default;

    SValue() noexcept = default;

    static SValue Ctor(bool value);
    static SValue Ctor(int8_t value);
    static SValue Ctor(uint8_t value);
    static SValue Ctor(char16_t value);
    static SValue Ctor(int16_t value);
    static SValue Ctor(uint16_t value);
    static SValue Ctor(int32_t value);
    static SValue Ctor(uint32_t value);
    static SValue Ctor(int64_t value);
    static SValue Ctor(uint64_t value);
    static SValue Ctor(float value);
    static SValue Ctor(double value);
    static SValue Ctor(std::optional<std::string> text);
    static SValue Ctor(const std::string& text) { return Ctor(std::optional<std::string>(text)); }
    // A null pointer is no text.
    static SValue Ctor(const char* text);
    static SValue Ctor(Platform::Engine::Vector2 value);
    static SValue Ctor(Platform::Engine::Vector3 value);
    static SValue Ctor(Platform::Engine::Quaternion value);
    static SValue Ctor(Platform::Engine::Color value);
    static SValue Ctor(std::optional<float> value);
    static SValue Ctor(std::optional<Platform::Engine::Color> value);
    static SValue Ctor(std::optional<bool> value);

    // The implicit conversions into a value, each the Ctor of its type.
    SValue(double value) : SValue(Ctor(value)) {}
    SValue(int32_t value) : SValue(Ctor(value)) {}
    SValue(uint64_t value) : SValue(Ctor(value)) {}
    SValue(int64_t value) : SValue(Ctor(value)) {}
    SValue(uint32_t value) : SValue(Ctor(value)) {}
    SValue(std::optional<std::string> text) : SValue(Ctor(std::move(text))) {}
    SValue(const std::string& text) : SValue(Ctor(text)) {}
    SValue(const char* text) : SValue(Ctor(text)) {}
    SValue(bool value) : SValue(Ctor(value)) {}
    SValue(Platform::Engine::Vector3 value) : SValue(Ctor(value)) {}
    SValue(Platform::Engine::Vector2 value) : SValue(Ctor(value)) {}
    SValue(Platform::Engine::Quaternion value) : SValue(Ctor(value)) {}
    SValue(std::optional<float> value) : SValue(Ctor(value)) {}
    SValue(std::optional<bool> value) : SValue(Ctor(value)) {}
    SValue(Platform::Engine::Color value) : SValue(Ctor(value)) {}
    SValue(std::optional<Platform::Engine::Color> value) : SValue(Ctor(value)) {}
    SValue(float value) : SValue(Ctor(value)) {}
    // No implicit conversion from the 8- and 16-bit integers and characters (make them with Ctor and
    // read them with ToInt8 .. ToChar), nor from a pointer, which would become a Boolean.
    SValue(int8_t) = delete;
    SValue(uint8_t) = delete;
    SValue(int16_t) = delete;
    SValue(uint16_t) = delete;
    SValue(char) = delete;
    SValue(char16_t) = delete;
    template <class T> SValue(T*) = delete;

    // Readings: a kind that a reading does not accept gives the zero of the result type.
    bool ToBoolean() const;
    int8_t ToInt8() const;
    uint8_t ToUInt8() const;
    char16_t ToChar() const;
    int16_t ToInt16() const;
    uint16_t ToUInt16() const;
    int32_t ToInt32() const;
    uint32_t ToUInt32() const;
    int64_t ToInt64() const;
    uint64_t ToUInt64() const;
    float ToSingle() const;
    double ToDouble() const;
    Platform::Engine::Vector2 ToVector2() const;
    Platform::Engine::Vector3 ToVector3() const;
    Platform::Engine::Quaternion ToQuaternion() const;
    Platform::Engine::Color ToColor() const;
    std::optional<float> ToSingleNull() const;
    std::optional<Platform::Engine::Color> ToColorNull() const;
    std::optional<bool> ToBooleanNull() const;
    // None for Nil, the object for Object; any other kind logs an error and gives none.
    SObject ToObject() const;
    // The text of a String value; "" for every other kind (this is also the value's text form).
    std::string ToString() const;

    // The conversions out of a value are explicit: implicit ones to every number type would make
    // mixed comparisons ambiguous.
    explicit operator double() const { return ToDouble(); }
    explicit operator int32_t() const { return ToInt32(); }
    explicit operator uint64_t() const { return ToUInt64(); }
    explicit operator int64_t() const { return ToInt64(); }
    explicit operator uint32_t() const { return ToUInt32(); }
    explicit operator std::string() const { return ToString(); }
    explicit operator bool() const { return ToBoolean(); }
    explicit operator Platform::Engine::Vector3() const { return ToVector3(); }
    explicit operator Platform::Engine::Vector2() const { return ToVector2(); }
    explicit operator Platform::Engine::Quaternion() const { return ToQuaternion(); }
    explicit operator std::optional<float>() const { return ToSingleNull(); }
    explicit operator std::optional<bool>() const { return ToBooleanNull(); }
    explicit operator Platform::Engine::Color() const { return ToColor(); }
    explicit operator std::optional<Platform::Engine::Color>() const { return ToColorNull(); }
    explicit operator float() const { return ToSingle(); }

    // None gives Nil; any object gives kind Object (an enumeration or other value type is logged).
    static SValue FromObject(SObject object);

    friend bool operator==(const SValue& lhs, const SValue& rhs);
    // The same answer as == Nil, without the general comparison's dispatch.
    bool IsNil() const;
    friend bool operator!=(const SValue& lhs, const SValue& rhs) { return !(lhs == rhs); }

    // Same-kind comparison only: two kinds log an error and answer false.
    bool Equals(const SValue& other) const;
    // The value against an object.
    bool Equals(const SObject& other) const;
    std::size_t GetHashCode() const;

private:
    // The payload of an integer kind, sign-extended for the signed ones; 0 for any other kind.
    int64_t IntegerPayload() const;
    // The integer payload as R when the kind is among `kinds`, else 0.
    template <class R> R Accepting(std::initializer_list<Type> kinds) const
    {
        for (const Type kind : kinds)
        {
            if (kind == type)
            {
                return static_cast<R>(IntegerPayload());
            }
        }
        return R{};
    }

    static bool equal(const SValue& lhs, const SValue& rhs);
    static bool equalNil(const SValue& value);
    static bool equalObject(const SValue& value, const SObject& object);
};

// The name of a kind ("Int32"); the tag number for a value outside the list.
std::string ToString(SValue::Type type);

// The approximate equality the vector and rotation kinds compare by (the engine's), for callers that
// hold a payload unboxed: the same answer as == on two values of the kind.
struct SValueNear
{
    static constexpr float SquaredDistanceBelow = 9.99999944e-11f;
    static constexpr float DotAbove = 0.99999899f;

    static bool Same(Platform::Engine::Vector3 a, Platform::Engine::Vector3 b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < SquaredDistanceBelow;
    }
    static bool Same(Platform::Engine::Quaternion a, Platform::Engine::Quaternion b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w > DotAbove;
    }
};

class SValueHelp
{
public:
    // The integer behind an enumeration member stored as its number: ToInt32 of the value.
    static int32_t ToEnum(const SValue& value) { return value.ToInt32(); }
};

using SValueDictionary = Platform::Runtime::OrderedDictionary<int32_t, SValue>;

// The pool of property dictionaries; main thread only.
class SValueDictionaryPool
{
public:
    static ObjectPool<SValueDictionary>& Pool();
};

} // namespace CorvaFramework
