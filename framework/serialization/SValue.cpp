/*
 * Implements a tagged value: type says which member of _val is live, or that the payload is the
 * shared box in obj. The Ctor overloads and FromObject set tag and payload together, and the To
 * readings look at the tag before touching the payload. Equality works on two levels: operator==
 * first picks a comparison by the two kinds, then equal, equalObject or equalNil compares the
 * payloads. GetHashCode follows the rules of equal, so a change to one kind's comparison needs a
 * matching look at its hash. A shared pool of dictionaries of such values closes the code.
 */
#include "framework/serialization/SValue.h"

#include <functional>
#include <memory>
#include <typeindex>

#include "framework/log/CDebug.h"
#include "platform/engine/EngineLog.h"

namespace CorvaFramework
{

using Platform::Engine::Color;
using Platform::Engine::EngineLog;
using Platform::Engine::Quaternion;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Runtime::Boxed;
using Platform::Runtime::TypeKind;

namespace
{

// The engine's approximate equality of vectors and colours, and of rotations.
constexpr float kSquaredDistanceBelow = SValueNear::SquaredDistanceBelow;

// Compares the squared distance with the limit, so no square root is needed. The limit itself
// counts as different, and a NaN in any component makes the sum NaN and the result false.
bool Near(const float* a, const float* b, int count)
{
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float d = a[i] - b[i];
        sum += d * d;
    }
    return sum < kSquaredDistanceBelow;
}

bool Near(Vector2 a, Vector2 b)
{
    const float pa[] = {a.x, a.y};
    const float pb[] = {b.x, b.y};
    return Near(pa, pb, 2);
}

bool Near(Vector3 a, Vector3 b)
{
    return SValueNear::Same(a, b);
}

bool Near(Color a, Color b)
{
    const float pa[] = {a.r, a.g, a.b, a.a};
    const float pb[] = {b.r, b.g, b.b, b.a};
    return Near(pa, pb, 4);
}

bool Near(Quaternion a, Quaternion b)
{
    return SValueNear::Same(a, b);
}

// The record in `object` when it is a box of exactly the engine type T.
template <class T> const T* BoxOf(const SObject& object)
{
    // Yields a pointer only on an exact match of the C++ type; an empty pointer, a null box or a
    // type without C++ type information gives nullptr. The record still belongs to the box, so use
    // the pointer only while object is held.
    if (!object || object->IsNull())
    {
        return nullptr;
    }
    const auto& cpp = object->Type()->CppType();
    if (!cpp || *cpp != std::type_index(typeid(T)))
    {
        return nullptr;
    }
    return static_cast<const T*>(object->Address());
}

// A number, boolean or character box of exactly the kind given.
template <class T> std::optional<T> NumberOf(const SObject& object, TypeKind kind)
{
    // There is no widening: a box of an Int32 asked for as Int64 gives nullopt. T must be the C++
    // type that belongs to kind, because Get<T> relies on the test made here.
    if (!object || object->IsNull() || object->Type()->Kind() != kind)
    {
        return std::nullopt;
    }
    return object->Get<T>();
}

// Tells the kinds compared by the identity of their shared object from those compared by box. The
// box must not be null, since its Type is dereferenced.
bool IsReferenceBox(const Boxed& box)
{
    switch (box.Type()->Kind())
    {
    case TypeKind::ClassRecord:
    case TypeKind::Array:
    case TypeKind::List:
    case TypeKind::Dictionary:
        return true;
    default:
        return false;
    }
}

// Identity, not content. The same box is equal to itself, and a missing box equals a null one.
// Otherwise both must be reference kinds of one type sharing one object, so two lists with the
// same items are different unless they are the same list.
bool SameObject(const SObject& a, const SObject& b)
{
    if (a == b)
    {
        return true;
    }
    if (!a || !b || a->IsNull() || b->IsNull())
    {
        return (!a || a->IsNull()) && (!b || b->IsNull());
    }
    return IsReferenceBox(*a) && IsReferenceBox(*b) && a->Type() == b->Type() &&
           a->SharedObject() == b->SharedObject();
}

bool HasObject(const SObject& object)
{
    return object && !object->IsNull();
}

// Tag and member must belong together, because every later reading picks the union member by the
// tag. construct_at starts the lifetime of the chosen member, which a plain assignment would not
// do for members such as the optionals.
template <class Member, class T> SValue Make(SValue::Type type, Member SValue::ValueUnion::*member, T value)
{
    SValue result;
    result.type = type;
    std::construct_at(&(result._val.*member), value);
    return result;
}

void UndefinedKind(SValue::Type type)
{
    EngineLog::LogWarning("SValue type undef " + ToString(type));
}

} // namespace

const SValue SValue::Nil{};
const SValue SValue::Default{};

std::string ToString(SValue::Type type)
{
    // Indexed by the numeric value of the kind, so the order here must match the enumeration. A
    // value outside the table is written as its number, 40 as "40".
    static const char* const names[] = {
        "Nil",     "Boolean",    "Int8",   "UInt8",      "Char",      "Int16",       "UInt16", "Int32",
        "UInt32",  "Int64",      "UInt64", "Single",     "Double",    "String",      "Object", "Vector2",
        "Vector3", "Quaternion", "Color",  "SingleNull", "ColorNull", "BooleanNull", "Enum",
    };
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(std::size(names)))
    {
        return std::to_string(index);
    }
    return names[index];
}

// ---- Making a value ----------------------------------------------------------------------------

SValue SValue::Ctor(bool value)
{
    return Make(Type::Boolean, &ValueUnion::_bool, value);
}
SValue SValue::Ctor(int8_t value)
{
    return Make(Type::Int8, &ValueUnion::_int8, value);
}
SValue SValue::Ctor(uint8_t value)
{
    return Make(Type::UInt8, &ValueUnion::_uint8, value);
}
SValue SValue::Ctor(char16_t value)
{
    return Make(Type::Char, &ValueUnion::_char, value);
}
SValue SValue::Ctor(int16_t value)
{
    return Make(Type::Int16, &ValueUnion::_int16, value);
}
SValue SValue::Ctor(uint16_t value)
{
    return Make(Type::UInt16, &ValueUnion::_uint16, value);
}
SValue SValue::Ctor(int32_t value)
{
    return Make(Type::Int32, &ValueUnion::_int32, value);
}
SValue SValue::Ctor(uint32_t value)
{
    return Make(Type::UInt32, &ValueUnion::_uint32, value);
}
SValue SValue::Ctor(int64_t value)
{
    return Make(Type::Int64, &ValueUnion::_int64, value);
}
SValue SValue::Ctor(uint64_t value)
{
    return Make(Type::UInt64, &ValueUnion::_uint64, value);
}
SValue SValue::Ctor(float value)
{
    return Make(Type::Single, &ValueUnion::_single, value);
}
SValue SValue::Ctor(double value)
{
    return Make(Type::Double, &ValueUnion::_double, value);
}
SValue SValue::Ctor(std::optional<std::string> text)
{
    // An absent text still makes a String, but with an empty obj. That is how equalNil tells it
    // from "", which has a box holding an empty text.
    SValue result;
    result.type = Type::String;
    if (text)
    {
        result.obj = std::make_shared<const Boxed>(std::move(*text));
    }
    return result;
}
SValue SValue::Ctor(const char* text)
{
    // A std::string must not be built from a null pointer, so null becomes an absent text first.
    return Ctor(text != nullptr ? std::optional<std::string>(text) : std::nullopt);
}
SValue SValue::Ctor(Vector2 value)
{
    return Make(Type::Vector2, &ValueUnion::_vector2, value);
}
SValue SValue::Ctor(Vector3 value)
{
    return Make(Type::Vector3, &ValueUnion::_vector3, value);
}
SValue SValue::Ctor(Quaternion value)
{
    return Make(Type::Quaternion, &ValueUnion::_quaternion, value);
}
SValue SValue::Ctor(Color value)
{
    return Make(Type::Color, &ValueUnion::_color, value);
}
SValue SValue::Ctor(std::optional<float> value)
{
    // The kind is SingleNull even when the optional is empty; the emptiness lives in the payload
    // and makes the value equal to Nil through equalNil. The colour and boolean forms below work
    // alike.
    return Make(Type::SingleNull, &ValueUnion::_singleNull, value);
}
SValue SValue::Ctor(std::optional<Color> value)
{
    return Make(Type::ColorNull, &ValueUnion::_colorNull, value);
}
SValue SValue::Ctor(std::optional<bool> value)
{
    return Make(Type::BooleanNull, &ValueUnion::_booleanNull, value);
}

SValue SValue::FromObject(SObject object)
{
    // No object and a null box both turn into Nil, so a value of kind Object made here holds a
    // real object.
    if (!HasObject(object))
    {
        return Nil;
    }
    // Enums and value types are reported but not refused: the box is stored as an Object all the
    // same.
    if (object->Type()->IsEnum())
    {
        CDebug::LogError("SValue {0} is  Enum ", object->ToString());
    }
    else if (object->Type()->IsValueType())
    {
        EngineLog::LogError("SValue " + object->ToString() + " is ValueType");
    }
    SValue result;
    result.type = Type::Object;
    result.obj = std::move(object);
    return result;
}

// ---- Readings ----------------------------------------------------------------------------------

int64_t SValue::IntegerPayload() const
{
    // Widens any integer kind to 64 bits. Boolean, Char and the non-integer kinds give 0.
    switch (type)
    {
    case Type::Int8:
        return _val._int8;
    case Type::UInt8:
        return _val._uint8;
    case Type::Int16:
        return _val._int16;
    case Type::UInt16:
        return _val._uint16;
    case Type::Int32:
        return _val._int32;
    case Type::UInt32:
        return _val._uint32;
    case Type::Int64:
        return _val._int64;
    case Type::UInt64:
        // Values above the signed range wrap: the largest uint64_t becomes -1. A cast back to
        // uint64_t restores the number.
        return static_cast<int64_t>(_val._uint64);
    default:
        return 0;
    }
}

bool SValue::ToBoolean() const
{
    // Only the exact kind counts here: an Int32 of 1 reads as false. The Int8, UInt8 and Char
    // readings are just as strict and give 0 for another kind.
    return type == Type::Boolean && _val._bool;
}

int8_t SValue::ToInt8() const
{
    return type == Type::Int8 ? _val._int8 : 0;
}

uint8_t SValue::ToUInt8() const
{
    return type == Type::UInt8 ? _val._uint8 : 0;
}

char16_t SValue::ToChar() const
{
    return type == Type::Char ? _val._char : 0;
}

int16_t SValue::ToInt16() const
{
    // The list names the kinds whose whole range fits the result: UInt8 ends at 255 and fits,
    // UInt16 reaches 65535 and does not.
    return Accepting<int16_t>({Type::Int8, Type::UInt8, Type::Int16});
}

uint16_t SValue::ToUInt16() const
{
    // Signed kinds are left out of the unsigned readings, since a negative number has no unsigned
    // counterpart.
    return Accepting<uint16_t>({Type::UInt8, Type::UInt16});
}

int32_t SValue::ToInt32() const
{
    return Accepting<int32_t>({Type::Int8, Type::Int16, Type::UInt8, Type::UInt16, Type::Int32});
}

uint32_t SValue::ToUInt32() const
{
    return Accepting<uint32_t>({Type::UInt8, Type::UInt16, Type::UInt32});
}

int64_t SValue::ToInt64() const
{
    return Accepting<int64_t>(
        {Type::Int8, Type::Int16, Type::Int32, Type::UInt8, Type::UInt16, Type::UInt32, Type::Int64});
}

uint64_t SValue::ToUInt64() const
{
    return Accepting<uint64_t>({Type::UInt8, Type::UInt16, Type::UInt32, Type::UInt64});
}

// The unsigned 32- and 64-bit kinds go to the nearest double first.
float SValue::ToSingle() const
{
    if (type == Type::Single)
    {
        return _val._single;
    }
    if (type == Type::UInt32 || type == Type::UInt64)
    {
        return static_cast<float>(ToDouble());
    }
    return static_cast<float>(
        Accepting<int64_t>({Type::Int8, Type::UInt8, Type::Int16, Type::UInt16, Type::Int32, Type::Int64}));
}

double SValue::ToDouble() const
{
    switch (type)
    {
    case Type::UInt64:
        // UInt64 needs its own case because the list in ToInt64 leaves it out; the smaller integer
        // kinds take the default way through ToInt64.
        return static_cast<double>(_val._uint64);
    case Type::Single:
        return _val._single;
    case Type::Double:
        return _val._double;
    default:
        return static_cast<double>(ToInt64());
    }
}

Vector2 SValue::ToVector2() const
{
    // A value of another kind gives a default-made Vector2, with no message. The vector, rotation
    // and colour readings below follow the same rule, and the optional ones give an empty
    // optional.
    return type == Type::Vector2 ? _val._vector2 : Vector2();
}

Vector3 SValue::ToVector3() const
{
    return type == Type::Vector3 ? _val._vector3 : Vector3();
}

Quaternion SValue::ToQuaternion() const
{
    return type == Type::Quaternion ? _val._quaternion : Quaternion();
}

Color SValue::ToColor() const
{
    return type == Type::Color ? _val._color : Color();
}

std::optional<float> SValue::ToSingleNull() const
{
    return type == Type::SingleNull ? _val._singleNull : std::nullopt;
}

std::optional<Color> SValue::ToColorNull() const
{
    return type == Type::ColorNull ? _val._colorNull : std::nullopt;
}

std::optional<bool> SValue::ToBooleanNull() const
{
    return type == Type::BooleanNull ? _val._booleanNull : std::nullopt;
}

// Nil gives null without a message, while any other kind but Object logs an error first. That
// includes String, although its text also sits in obj.
SObject SValue::ToObject() const
{
    if (type == Type::Nil)
    {
        return nullptr;
    }
    if (type == Type::Object)
    {
        return obj;
    }
    CDebug::LogError("SValue {0} is not  ObjType ", CorvaFramework::ToString(type));
    return nullptr;
}

std::string SValue::ToString() const
{
    // Reads a text and does not format: an Int32 of 5 gives "", not "5". An absent text gives ""
    // as well.
    if (type == Type::String && HasObject(obj))
    {
        if (const std::string* text = obj->AsString())
        {
            return *text;
        }
    }
    return {};
}

// ---- Equality ----------------------------------------------------------------------------------

bool operator==(const SValue& lhs, const SValue& rhs)
{
    using Type = SValue::Type;
    // Two values of one kind go straight to equal, which leaves only mixed kinds for the tests
    // below.
    if (lhs.type == rhs.type)
    {
        return SValue::equal(lhs, rhs);
    }
    // Object is tested before Nil, so an Object against Nil is settled by equalObject. An Int32 of
    // 5 equals an Object whose box is an Int32 of 5, in either order of the operands.
    if (lhs.type == Type::Object)
    {
        return SValue::equalObject(rhs, lhs.obj);
    }
    if (rhs.type == Type::Object)
    {
        return SValue::equalObject(lhs, rhs.obj);
    }
    // The other side cannot be Nil here, since two Nils were settled above; equalNil depends on
    // that.
    if (lhs.type == Type::Nil)
    {
        return SValue::equalNil(rhs);
    }
    if (rhs.type == Type::Nil)
    {
        return SValue::equalNil(lhs);
    }
    // Two different plain kinds are unequal whatever they hold: an Int32 of 5 is not an Int64 of
    // 5.
    return false;
}

// Stricter than operator==: values of different kinds are unequal and log an error, with no
// special treatment of Nil or Object.
bool SValue::Equals(const SValue& other) const
{
    return equal(*this, other);
}

bool SValue::Equals(const SObject& other) const
{
    return equalObject(*this, other);
}

bool SValue::equal(const SValue& lhs, const SValue& rhs)
{
    // Reading _val through the wrong tag would touch a member that is not live, so the kinds must
    // agree before the switch.
    if (lhs.type != rhs.type)
    {
        EngineLog::LogError("error compare :Svalue type not equal");
        return false;
    }
    const ValueUnion& a = lhs._val;
    const ValueUnion& b = rhs._val;
    switch (lhs.type)
    {
    case Type::Nil:
        return true;
    case Type::Boolean:
        return a._bool == b._bool;
    case Type::Int8:
        return a._int8 == b._int8;
    case Type::UInt8:
        return a._uint8 == b._uint8;
    case Type::Char:
        return a._char == b._char;
    case Type::Int16:
        return a._int16 == b._int16;
    case Type::UInt16:
        return a._uint16 == b._uint16;
    case Type::Int32:
        return a._int32 == b._int32;
    case Type::UInt32:
        return a._uint32 == b._uint32;
    case Type::Int64:
        return a._int64 == b._int64;
    case Type::UInt64:
        return a._uint64 == b._uint64;
    case Type::Single:
        return a._single == b._single;
    case Type::Double:
        return a._double == b._double;
    case Type::String:
        // Compares contents, not boxes. An absent text and "" both read as "" and are equal here,
        // though only the absent one equals Nil.
        return lhs.ToString() == rhs.ToString();
    case Type::Object:
    case Type::Enum:
        return SameObject(lhs.obj, rhs.obj);
    case Type::Vector2:
        return Near(a._vector2, b._vector2);
    case Type::Vector3:
        return Near(a._vector3, b._vector3);
    case Type::Color:
        return Near(a._color, b._color);
    case Type::Quaternion:
        return Near(a._quaternion, b._quaternion);
    case Type::SingleNull:
        // Both empty is equal, one empty is not. Once the first test passes, checking one side is
        // enough before dereferencing both.
        return a._singleNull.has_value() == b._singleNull.has_value() &&
               (!a._singleNull || *a._singleNull == *b._singleNull);
    case Type::BooleanNull:
        return a._booleanNull == b._booleanNull;
    case Type::ColorNull:
        // Same shape as SingleNull, but two present colours only need to be near each other, as
        // for the plain Color.
        return a._colorNull.has_value() == b._colorNull.has_value() &&
               (!a._colorNull || Near(*a._colorNull, *b._colorNull));
    }
    UndefinedKind(lhs.type);
    return false;
}

// True for more than the Nil kind: a String without text, an Object without an object and an empty
// optional also count. A zero, a false or an empty text does not.
bool SValue::IsNil() const
{
    if (type == Type::Nil)
    {
        return equal(*this, Nil);
    }
    return type == Type::Object ? equalObject(Nil, obj) : equalNil(*this);
}

bool SValue::equalNil(const SValue& value)
{
    switch (value.type)
    {
    case Type::String:
    case Type::Object:
    case Type::Enum:
        // These three keep their payload in obj, so nothing in it, or a null box, means nil.
        return !HasObject(value.obj);
    case Type::SingleNull:
        return !value._val._singleNull;
    case Type::ColorNull:
        return !value._val._colorNull;
    case Type::BooleanNull:
        return !value._val._booleanNull;
    case Type::Boolean:
    case Type::Int8:
    case Type::UInt8:
    case Type::Char:
    case Type::Int16:
    case Type::UInt16:
    case Type::Int32:
    case Type::UInt32:
    case Type::Int64:
    case Type::UInt64:
    case Type::Single:
    case Type::Double:
    case Type::Vector2:
    case Type::Vector3:
    case Type::Quaternion:
    case Type::Color:
        // Plain values have no empty state and so cannot equal Nil, whatever number they hold.
        return false;
    // operator== and IsNil both deal with a Nil value before calling, so one arriving here is
    // reported as unexpected.
    case Type::Nil:
        break;
    }
    UndefinedKind(value.type);
    return false;
}

// An object of another type than the kind needs, or none where the kind needs an object, is simply
// not equal: property bags compare values of any origin and must not fail on a mismatch.
bool SValue::equalObject(const SValue& value, const SObject& object)
{
    const ValueUnion& v = value._val;
    // mine is taken by value, so decltype names the bare payload type, and that type is what the
    // box is read as. The kind passed along must be the one that boxes this type. Floating-point
    // numbers are compared exactly.
    const auto number = [&object](auto mine, TypeKind kind)
    {
        const auto other = NumberOf<decltype(mine)>(object, kind);
        return other && *other == mine;
    };
    // The counterpart for engine records: the box must hold exactly the same C++ type, and the
    // Near overload for that type decides.
    const auto record = [&object](auto mine)
    {
        const auto* other = BoxOf<decltype(mine)>(object);
        return other != nullptr && Near(mine, *other);
    };
    switch (value.type)
    {
    case Type::Nil:
        return !HasObject(object);
    case Type::Boolean:
        return number(v._bool, TypeKind::Boolean);
    case Type::Int8:
        return number(v._int8, TypeKind::SByte);
    case Type::UInt8:
        return number(v._uint8, TypeKind::Byte);
    case Type::Char:
        return number(v._char, TypeKind::Char);
    case Type::Int16:
        return number(v._int16, TypeKind::Int16);
    case Type::UInt16:
        return number(v._uint16, TypeKind::UInt16);
    case Type::Int32:
        return number(v._int32, TypeKind::Int32);
    case Type::UInt32:
        return number(v._uint32, TypeKind::UInt32);
    case Type::Int64:
        return number(v._int64, TypeKind::Int64);
    case Type::UInt64:
        return number(v._uint64, TypeKind::UInt64);
    case Type::Single:
        return number(v._single, TypeKind::Single);
    case Type::Double:
        return number(v._double, TypeKind::Double);
    case Type::String:
    {
        // A null box must not be asked for its text; a box that is no string gives null and
        // compares unequal.
        const std::string* text = HasObject(object) ? object->AsString() : nullptr;
        return text != nullptr && *text == value.ToString();
    }
    case Type::Vector2:
        return record(v._vector2);
    case Type::Vector3:
        return record(v._vector3);
    case Type::Quaternion:
        return record(v._quaternion);
    case Type::Color:
        return record(v._color);
    case Type::SingleNull:
    {
        // A null object stands for the empty optional. Past this point an empty optional is
        // unequal to whatever the box holds, and a box of another kind is unequal too. The boolean
        // and colour cases follow the same steps.
        if (!HasObject(object))
        {
            return !v._singleNull;
        }
        const auto other = NumberOf<float>(object, TypeKind::Single);
        return other && v._singleNull && *v._singleNull == *other;
    }
    case Type::BooleanNull:
    {
        if (!HasObject(object))
        {
            return !v._booleanNull;
        }
        const auto other = NumberOf<bool>(object, TypeKind::Boolean);
        return other && v._booleanNull && *v._booleanNull == *other;
    }
    case Type::ColorNull:
    {
        if (!HasObject(object))
        {
            return !v._colorNull;
        }
        const Color* other = BoxOf<Color>(object);
        return other != nullptr && v._colorNull && Near(*v._colorNull, *other);
    }
    case Type::Enum:
        // A box that is present must be an enum before identity is asked; a missing one goes on to
        // SameObject, which matches it with a missing or null obj.
        if (HasObject(object) && !object->Type()->IsEnum())
        {
            return false;
        }
        return SameObject(value.obj, object);
    case Type::Object:
        break;
    }
    EngineLog::LogWarning("SValue type undef");
    return false;
}

std::size_t SValue::GetHashCode() const
{
    // The kind seeds the hash, so an Int32 of 5 and an Int64 of 5, which are unequal, start from
    // different seeds.
    std::size_t hash = std::hash<int32_t>()(static_cast<int32_t>(type));
    const auto mix = [&hash](std::size_t part) { hash = hash * 31 + part; };
    const ValueUnion& v = _val;
    // Floating-point payloads hash their value with 0 and -0 alike; the approximate kinds hash by
    // kind only, so that values that compare equal always hash equal.
    const auto real = [](double d) { return d == 0.0 ? std::size_t{0} : std::hash<double>()(d); };
    switch (type)
    {
    case Type::Boolean:
        mix(v._bool);
        break;
    case Type::Int8:
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::UInt8:
    case Type::UInt16:
    case Type::UInt32:
        // ToInt64 accepts all seven kinds listed here; UInt64 is not among them and is hashed from
        // its own member.
        mix(std::hash<int64_t>()(ToInt64()));
        break;
    case Type::UInt64:
        mix(std::hash<uint64_t>()(v._uint64));
        break;
    case Type::Char:
        mix(v._char);
        break;
    case Type::Single:
        mix(real(v._single));
        break;
    case Type::Double:
        mix(real(v._double));
        break;
    case Type::SingleNull:
        // Adding 1 keeps a present zero apart from an empty optional: 0.0 mixes in 1, empty mixes
        // in 0.
        mix(v._singleNull ? real(*v._singleNull) + 1 : 0);
        break;
    case Type::BooleanNull:
        mix(v._booleanNull ? std::size_t{*v._booleanNull} + 1 : 0);
        break;
    case Type::ColorNull:
        // Only presence is mixed in, since two slightly different colours can be equal and must
        // then share a hash.
        mix(v._colorNull ? 1 : 0);
        break;
    case Type::String:
        // Hashes through ToString, as equal compares, so an absent text and "" get the same hash.
        mix(std::hash<std::string>()(ToString()));
        break;
    case Type::Object:
    case Type::Enum:
        if (HasObject(obj))
        {
            // Mirrors SameObject: reference kinds hash the shared object, so two boxes around one
            // list agree, and other kinds hash the box itself. With no object the seed alone
            // remains, the same for a missing and a null box.
            mix(IsReferenceBox(*obj) ? std::hash<const void*>()(obj->SharedObject().get())
                                     : std::hash<const void*>()(obj.get()));
        }
        break;
    // Vectors, rotations and plain colours stop at the seed, so all values of one such kind share
    // a hash. As dictionary keys they would collide and be told apart by comparison alone.
    default:
        break;
    }
    return hash;
}

// ---- Dictionary pool ---------------------------------------------------------------------------

ObjectPool<SValueDictionary>& SValueDictionaryPool::Pool()
{
    // One pool serves all callers and is built on the first call. The first function empties a
    // dictionary of its entries, so that no values carry over to another user, and the last one
    // makes a new dictionary with space reserved ahead.
    static ObjectPool<SValueDictionary> pool(
        nullptr, [](SValueDictionary& values) { values.Clear(); }, 5000,
        []
        {
            auto values = std::make_shared<SValueDictionary>();
            values->Reserve(50); // room for a typical element's members
            return values;
        });
    return pool;
}

} // namespace CorvaFramework
