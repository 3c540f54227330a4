#pragma once
// One boxed value for the whole client (message parameters, variant payloads, JSON values,
// registry values), as the C# runtime boxes: null, booleans, integers of every width, UTF-16
// characters, floats, decimals, texts, enum values, value records held by value, and shared
// references to objects (class records, arrays, lists, dictionaries, byte blocks).
// Equals is the runtime's: the same type and an equal value, identity for objects.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/runtime/TypeRegistry.h"

namespace Platform::Runtime
{

class BoxedList;
class BoxedDictionary;

// An unboxing or conversion to a type that the value does not have (InvalidCastException).
class BoxedCastError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
// A checked conversion whose result does not fit (OverflowException).
class BoxedOverflowError : public BoxedCastError
{
public:
    using BoxedCastError::BoxedCastError;
};
// A text that does not read as the wanted value (FormatException).
class BoxedFormatError : public BoxedCastError
{
public:
    using BoxedCastError::BoxedCastError;
};

// System.Decimal: a 96-bit integer, a scale of 0 to 28 and a sign, as its four words.
struct Decimal
{
    uint32_t lo = 0;
    uint32_t mid = 0;
    uint32_t hi = 0;
    uint32_t flags = 0; // scale in bits 16 to 23, sign in bit 31

    static std::optional<Decimal> FromWords(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags);
    unsigned Scale() const { return (flags >> 16) & 0xFF; }
    bool IsNegative() const { return (flags & 0x80000000u) != 0; }
    // Numeric equality: 1.0 equals 1.00, and -0 equals 0.
    bool NumericEquals(const Decimal& other) const;
};

template <> struct TypeOfTraits<Decimal>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(TypeKind::Decimal); }
};

template <class T> struct BoxTraits;

namespace Detail
{
// The stored alternative of an integer: its C# width and signedness.
template <class T> struct StoredInteger
{
    using type = std::conditional_t<
        std::is_signed_v<T>,
        std::conditional_t<sizeof(T) == 1, int8_t,
                           std::conditional_t<sizeof(T) == 2, int16_t,
                                              std::conditional_t<sizeof(T) == 4, int32_t, int64_t>>>,
        std::conditional_t<sizeof(T) == 1, uint8_t,
                           std::conditional_t<sizeof(T) == 2, uint16_t,
                                              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>>;
};
template <> struct StoredInteger<char16_t>
{
    using type = char16_t;
};
template <> struct StoredInteger<bool>
{
    using type = bool;
};
template <class T> struct Stored
{
    using type = T;
};
template <std::integral T> struct Stored<T> : StoredInteger<T>
{
};
} // namespace Detail

class Boxed
{
public:
    Boxed() noexcept = default;
    Boxed(std::nullptr_t) noexcept {}
    // Plain values are boxed inline, straight into their alternative: the bus boxes two per message.
    template <class T>
    requires std::same_as<T, bool> Boxed(T value) : Boxed(InPlace<bool>{}, value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Boxed(T value)
        : Boxed(InPlace<T>{}, static_cast<typename Detail::Stored<T>::type>(value))
    {
    }
    Boxed(float value) : Boxed(InPlace<float>{}, value) {}
    Boxed(double value) : Boxed(InPlace<double>{}, value) {}
    Boxed(Decimal value) : Boxed(InPlace<Decimal>{}, value) {}
    Boxed(std::string value) : Boxed(TypeKind::String, Storage(std::move(value))) {}
    Boxed(std::string_view value) : Boxed(std::string(value)) {}
    Boxed(const char* value) : Boxed(std::string(value)) {}

    static Boxed Enum(const TypeInfo& type, int64_t value);
    // A value record: `value` is a fresh instance of `type` that the box now owns.
    static Boxed Record(const TypeInfo& type, std::shared_ptr<void> value);
    // A reference: `object` points at an instance of exactly `type` (its most derived type).
    static Boxed Object(const TypeInfo& type, std::shared_ptr<void> object);
    static Boxed Bytes(std::vector<uint8_t> bytes);
    static Boxed List(std::shared_ptr<BoxedList> list);
    static Boxed Dictionary(std::shared_ptr<BoxedDictionary> dictionary);
    template <class T> static Boxed From(const T& value) { return BoxTraits<T>::ToBoxed(value); }

    bool IsNull() const noexcept { return m_Type == nullptr; }
    explicit operator bool() const noexcept { return m_Type != nullptr; }
    // The run-time type; null for null.
    const TypeInfo* Type() const noexcept { return m_Type; }

    // Unboxing: the value must have exactly T's type (or a derived class for std::shared_ptr);
    // null gives "" for std::string, none for std::optional, nullptr for pointers, an empty
    // vector; anything else throws BoxedCastError.
    template <class T> T Get() const { return BoxTraits<T>::FromBoxed(*this); }
    // The runtime's Convert.ChangeType between booleans, numbers, characters, enums and texts:
    // range-checked, floats rounded half to even; throws BoxedCastError and its kinds.
    template <class T> T ConvertTo() const;

    // The value when it is exactly the plain boolean or number T, for readers that would otherwise
    // convert; null for every other value (an enumeration included).
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>) const
        typename Detail::Stored<T>::type* PlainIf() const noexcept
    {
        return std::get_if<typename Detail::Stored<T>::type>(&m_Value);
    }
    // A text or a shared object, which the box lets go of when it is emptied; every other value is
    // plain data.
    bool HoldsResource() const noexcept
    {
        return std::holds_alternative<std::string>(m_Value) || std::holds_alternative<Shared>(m_Value);
    }
    const std::string* AsString() const noexcept { return std::get_if<std::string>(&m_Value); }
    const std::vector<uint8_t>* AsBytes() const noexcept;
    std::shared_ptr<BoxedList> AsList() const noexcept;
    std::shared_ptr<BoxedDictionary> AsDictionary() const noexcept;
    std::optional<int64_t> AsEnum() const noexcept;
    // The record or object as its own type; null for every other value.
    const void* Address() const noexcept;
    std::shared_ptr<void> SharedObject() const noexcept;
    // As Address; a value record shared with other boxes is copied first.
    void* MutableAddress();

    bool Equals(const Boxed& other) const;
    friend bool operator==(const Boxed& a, const Boxed& b) { return a.Equals(b); }
    std::size_t Hash() const;
    // As object.ToString(); null gives "".
    std::string ToString() const;

private:
    struct EnumValue
    {
        int64_t raw;
    };
    struct Shared
    {
        std::shared_ptr<void> pointer;
    };
    using Storage =
        std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                     uint64_t, char16_t, float, double, Decimal, std::string, EnumValue, Shared>;

    template <class T> struct InPlace
    {
    };
    template <class T>
    Boxed(InPlace<T>, typename Detail::Stored<T>::type value)
        : m_Type(&TypeOf<T>()), m_Value(std::in_place_type<typename Detail::Stored<T>::type>, value)
    {
    }
    Boxed(TypeKind builtin, Storage value);
    Boxed(const TypeInfo& type, Storage value) : m_Type(&type), m_Value(std::move(value)) {}

    template <class T> friend struct BoxTraits;
    template <class T> const T* Alternative() const noexcept { return std::get_if<T>(&m_Value); }
    [[noreturn]] void ThrowCast(std::string_view wanted) const;

    const TypeInfo* m_Type = nullptr;
    Storage m_Value;
};

struct BoxedHash
{
    std::size_t operator()(const Boxed& value) const { return value.Hash(); }
};

namespace Detail
{
template <class T> struct IsVector : std::false_type
{
};
template <class T> struct IsVector<std::vector<T>> : std::true_type
{
    using Element = T;
};
template <class T> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

// Conversions of Boxed::ConvertTo, by target kind.
bool ConvertToBoolean(const Boxed& value);
int64_t ConvertToSigned(const Boxed& value, int64_t min, int64_t max);
uint64_t ConvertToUnsigned(const Boxed& value, uint64_t max);
char16_t ConvertToChar(const Boxed& value);
double ConvertToDouble(const Boxed& value);
float ConvertToSingle(const Boxed& value);

std::shared_ptr<BoxedList> NewArray(const TypeInfo& arrayType, std::vector<Boxed> items);
const std::vector<Boxed>* SequenceItems(const Boxed& value, const TypeInfo& element);
std::shared_ptr<void> UpcastShared(const Boxed& value, const TypeInfo& target);
const TypeInfo& DynamicType(const TypeInfo& fallback, std::type_index dynamic);
} // namespace Detail

template <class T> T Boxed::ConvertTo() const
{
    if constexpr (std::is_same_v<T, bool>)
        return Detail::ConvertToBoolean(*this);
    else if constexpr (std::is_same_v<T, char16_t>)
        return Detail::ConvertToChar(*this);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return static_cast<T>(
            Detail::ConvertToSigned(*this, INT64_C(-1) << (sizeof(T) * 8 - 1),
                                    static_cast<int64_t>((UINT64_C(1) << (sizeof(T) * 8 - 1)) - 1)));
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(Detail::ConvertToUnsigned(*this, static_cast<uint64_t>(static_cast<T>(-1))));
    else if constexpr (std::is_same_v<T, float>)
        return Detail::ConvertToSingle(*this);
    else if constexpr (std::is_same_v<T, double>)
        return Detail::ConvertToDouble(*this);
    else
    {
        static_assert(std::is_same_v<T, std::string>,
                      "ConvertTo serves booleans, numbers, characters and texts");
        return ToString();
    }
}

// Boxing and unboxing per C++ type. Layers may specialise it for types of their own.
template <class T> struct BoxTraits
{
    static Boxed ToBoxed(const T& value)
    {
        if constexpr (std::is_enum_v<T>)
        {
            return Boxed::Enum(TypeOf<T>(), static_cast<int64_t>(value));
        }
        else
        {
            const TypeInfo& type = TypeOf<T>();
            if (type.Kind() != TypeKind::ValueRecord)
            {
                throw std::logic_error("a class record is boxed through std::shared_ptr: " + type.FullName());
            }
            return Boxed::Record(type, std::make_shared<T>(value));
        }
    }
    static T FromBoxed(const Boxed& value)
    {
        const TypeInfo& type = TypeOf<T>();
        if (value.Type() != &type)
        {
            value.ThrowCast(type.FullName());
        }
        if constexpr (std::is_enum_v<T>)
        {
            return static_cast<T>(value.Alternative<Boxed::EnumValue>()->raw);
        }
        else
        {
            if (type.Kind() != TypeKind::ValueRecord)
            {
                value.ThrowCast(type.FullName());
            }
            return *static_cast<const T*>(value.Address());
        }
    }
};

template <class T>
requires(std::is_arithmetic_v<T> || std::is_same_v<T, Decimal>) struct BoxTraits<T>
{
    static Boxed ToBoxed(T value) { return Boxed(value); }
    static T FromBoxed(const Boxed& value)
    {
        using Stored = typename Detail::Stored<T>::type;
        const Stored* stored = value.Alternative<Stored>();
        if (stored == nullptr || value.Type() != &TypeOf<T>())
        {
            value.ThrowCast(TypeOf<T>().FullName());
        }
        return static_cast<T>(*stored);
    }
};

template <> struct BoxTraits<Boxed>
{
    static Boxed ToBoxed(const Boxed& value) { return value; }
    static Boxed FromBoxed(const Boxed& value) { return value; }
};

template <> struct BoxTraits<std::string>
{
    static Boxed ToBoxed(const std::string& value) { return Boxed(value); }
    static std::string FromBoxed(const Boxed& value)
    {
        if (value.IsNull())
        {
            return {};
        }
        if (const std::string* text = value.AsString())
        {
            return *text;
        }
        value.ThrowCast("System.String");
    }
};

template <class T> struct BoxTraits<std::optional<T>>
{
    static Boxed ToBoxed(const std::optional<T>& value) { return value ? Boxed::From(*value) : Boxed(); }
    static std::optional<T> FromBoxed(const Boxed& value)
    {
        if (value.IsNull())
        {
            return std::nullopt;
        }
        return BoxTraits<T>::FromBoxed(value);
    }
};

template <> struct BoxTraits<std::vector<uint8_t>>
{
    static Boxed ToBoxed(const std::vector<uint8_t>& value) { return Boxed::Bytes(value); }
    static std::vector<uint8_t> FromBoxed(const Boxed& value)
    {
        if (value.IsNull())
        {
            return {};
        }
        if (const std::vector<uint8_t>* bytes = value.AsBytes())
        {
            return *bytes;
        }
        value.ThrowCast("System.Byte[]");
    }
};

template <class T> struct BoxTraits<std::vector<T>>
{
    static Boxed ToBoxed(const std::vector<T>& value)
    {
        std::vector<Boxed> items;
        items.reserve(value.size());
        for (const auto& item : value)
        {
            items.push_back(BoxTraits<T>::ToBoxed(item));
        }
        return Boxed::List(Detail::NewArray(TypeOf<std::vector<T>>(), std::move(items)));
    }
    static std::vector<T> FromBoxed(const Boxed& value)
    {
        std::vector<T> result;
        if (value.IsNull())
        {
            return result;
        }
        const std::vector<Boxed>* items = Detail::SequenceItems(value, TypeOf<T>());
        if (items == nullptr)
        {
            value.ThrowCast(TypeOf<std::vector<T>>().FullName());
        }
        result.reserve(items->size());
        for (const Boxed& item : *items)
        {
            result.push_back(BoxTraits<T>::FromBoxed(item));
        }
        return result;
    }
};

template <class T> struct BoxTraits<std::shared_ptr<T>>
{
    static Boxed ToBoxed(const std::shared_ptr<T>& value)
    {
        if (!value)
        {
            return Boxed();
        }
        if constexpr (std::is_same_v<T, BoxedList>)
        {
            return Boxed::List(value);
        }
        else if constexpr (std::is_same_v<T, BoxedDictionary>)
        {
            return Boxed::Dictionary(value);
        }
        else if constexpr (std::is_polymorphic_v<T>)
        {
            const TypeInfo& type = Detail::DynamicType(TypeOf<T>(), typeid(*value));
            if (&type != &TypeOf<T>())
            {
                void* most = dynamic_cast<void*>(const_cast<std::remove_cv_t<T>*>(value.get()));
                return Boxed::Object(type, std::shared_ptr<void>(value, most));
            }
            return Boxed::Object(type, std::const_pointer_cast<std::remove_cv_t<T>>(value));
        }
        else
        {
            return Boxed::Object(TypeOf<T>(), std::const_pointer_cast<std::remove_cv_t<T>>(value));
        }
    }
    static std::shared_ptr<T> FromBoxed(const Boxed& value)
    {
        if (value.IsNull())
        {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, BoxedList>)
        {
            if (auto list = value.AsList())
            {
                return list;
            }
            value.ThrowCast("a list or array");
        }
        else if constexpr (std::is_same_v<T, BoxedDictionary>)
        {
            if (auto dictionary = value.AsDictionary())
            {
                return dictionary;
            }
            value.ThrowCast("a dictionary");
        }
        else
        {
            std::shared_ptr<void> part = Detail::UpcastShared(value, TypeOf<T>());
            if (!part)
            {
                value.ThrowCast(TypeOf<T>().FullName());
            }
            return std::static_pointer_cast<T>(part);
        }
    }
};

} // namespace Platform::Runtime
