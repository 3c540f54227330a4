/*
 * Constructors reduce their argument to one variant alternative, with Canonical choosing the
 * integer type by size and sign. Enumerations and objects lose their static type, so they carry
 * its type index and a function that can still print them. ConvertTo selects a private conversion
 * at compile time from the target type, while Cast looks straight into the matching alternative.
 * The table compares keys with the same equality as single values, so the alternative chosen at
 * construction also decides whether a lookup matches.
 */
#pragma once
// One value of a framework message's parameter table: null, a boolean, a UTF-16 character, an
// integer of 8 to 64 bits, a float or double, a text, an enumeration value or a shared object.
// ConvertTo applies the runtime's general value conversion and throws MessageParamCastError when
// it fails; Cast takes the value as it is stored and throws std::bad_cast for another type.

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "framework/base/TypeName.h"

namespace CorvaFramework
{

// Not derived from std::bad_cast, so a handler for Cast failures does not catch a failed
// ConvertTo.
class MessageParamCastError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The constructors are implicit so that table entries can be written as plain values. Copying a
// parameter that holds an object shares the object.
class MessageParam
{
public:
    // The number is widened to int64_t whatever the enumeration's underlying type. The text
    // function serves printing and takes no part in equality.
    struct EnumValue
    {
        std::type_index type;
        int64_t value;
        std::string (*text)(int64_t);
        bool operator==(const EnumValue& other) const { return type == other.type && value == other.value; }
    };
    // Equality is by address: two separate objects with the same content are different. The
    // shared_ptr<void> keeps the original deleter, so the last owner destroys the object
    // correctly.
    struct ObjectValue
    {
        std::shared_ptr<void> object;
        std::type_index type;
        std::string (*text)(const void*);
        bool operator==(const ObjectValue& other) const { return object == other.object; }
    };
    using Value =
        std::variant<std::monostate, bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t,
                     int64_t, uint64_t, float, double, std::string, EnumValue, ObjectValue>;

    MessageParam() = default;
    // Catches a literal nullptr, which would otherwise fit const char*, and a std::string cannot
    // be built from that.
    MessageParam(std::nullptr_t) {}
    MessageParam(bool value) : m_Value(value) {}
    MessageParam(char16_t value) : m_Value(value) {}
    // Going through unsigned char keeps the byte 0xE9 as 0x00E9; where char is signed, a direct
    // cast would give 0xFFE9.
    MessageParam(char value) : m_Value(static_cast<char16_t>(static_cast<unsigned char>(value))) {}
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char16_t>)
        MessageParam(T value)
        : m_Value(Canonical(value))
    {
    }
    MessageParam(float value) : m_Value(value) {}
    MessageParam(double value) : m_Value(value) {}
    MessageParam(std::string value) : m_Value(std::move(value)) {}
    MessageParam(std::string_view value) : m_Value(std::string(value)) {}
    // Without this overload a literal would become a bool, since the built-in pointer conversion
    // is preferred over building a string. The pointer must not be null.
    MessageParam(const char* value) : m_Value(std::string(value)) {}
    template <class E>
    requires std::is_enum_v<E> MessageParam(E value)
        : m_Value(EnumValue{typeid(E), static_cast<int64_t>(value), &EnumText<E>})
    {
    }
    template <class T> MessageParam(std::shared_ptr<T> object)
    {
        // An empty pointer stays the null value, so IsNull is true for it and Cast gives nullptr
        // back.
        if (object)
        {
            // The type recorded is the pointer's static T, not the object's dynamic class. Const
            // is dropped, and typeid ignores it too, so pointers to T and to const T store the
            // same type.
            m_Value = ObjectValue{
                std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(object)),
                typeid(T), &ObjectText<T>};
        }
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }
    const Value& Raw() const { return m_Value; }
    // The variant compares alternatives before values, so 1 as int32_t differs from 1 as int64_t;
    // two nulls are equal.
    bool operator==(const MessageParam& other) const { return m_Value == other.m_Value; }

    // The value's own text form ("null" for null), as log lines show it.
    std::string Describe() const;

    template <class T> T ConvertTo() const
    {
        // The order of the branches matters: bool also counts as unsigned and floating types as
        // signed, so both must be picked out before the integer branches.
        if constexpr (std::is_same_v<T, MessageParam>)
        {
            return ToObject();
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            return ToText();
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            return ToBool();
        }
        else if constexpr (std::is_enum_v<T>)
        {
            return static_cast<T>(ToEnum(typeid(T)));
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            return static_cast<T>(ToDouble(std::is_same_v<T, float>));
        }
        else if constexpr (std::is_signed_v<T>)
        {
            // The limits of T go along, so the cast back cannot lose anything: 300 for an int8_t
            // throws.
            return static_cast<T>(ToSigned(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        }
        else
        {
            static_assert(std::is_unsigned_v<T>, "no conversion to this type");
            return static_cast<T>(ToUnsigned(std::numeric_limits<T>::max()));
        }
    }

    // The stored value as it is; a class type (text, object) takes null as its empty value.
    template <class T> T Cast() const
    {
        if constexpr (std::is_enum_v<T>)
        {
            const auto* e = std::get_if<EnumValue>(&m_Value);
            if (e == nullptr || e->type != typeid(T))
            {
                throw std::bad_cast();
            }
            return static_cast<T>(e->value);
        }
        else if constexpr (IsSharedPtr<T>::value)
        {
            using U = typename T::element_type;
            if (IsNull())
            {
                return nullptr;
            }
            const auto* o = std::get_if<ObjectValue>(&m_Value);
            // The object was stored as void, so casting back is valid for the very type it came
            // from. Asking for a base class throws, even when the object derives from it.
            if (o == nullptr || o->type != typeid(U))
            {
                throw std::bad_cast();
            }
            return std::static_pointer_cast<U>(o->object);
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            if (IsNull())
            {
                return std::string();
            }
            const auto* s = std::get_if<std::string>(&m_Value);
            if (s == nullptr)
            {
                throw std::bad_cast();
            }
            return *s;
        }
        else
        {
            using Stored = decltype(Canonical(T{}));
            // Looks in the alternative where the constructor would have put a T and does no
            // widening: a stored int32_t 5 read as int64_t throws, and so does null.
            const auto* v = std::get_if<Stored>(&m_Value);
            if (v == nullptr)
            {
                throw std::bad_cast();
            }
            return static_cast<T>(*v);
        }
    }

private:
    template <class T> struct IsSharedPtr : std::false_type
    {
    };
    template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type
    {
    };

    // Used by both the integer constructor and Cast, which must agree on the alternative. Distinct
    // types of equal size and sign fall together: where long has 64 bits, long and long long both
    // become int64_t.
    template <class T> static auto Canonical(T value)
    {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_floating_point_v<T>)
        {
            return value;
        }
        else if constexpr (std::is_same_v<T, char>)
        {
            // Reached through Cast<char>; it has to name the same alternative as the char
            // constructor.
            return static_cast<char16_t>(static_cast<unsigned char>(value));
        }
        else if constexpr (std::is_signed_v<T>)
        {
            using S =
                std::conditional_t<sizeof(T) == 1, int8_t,
                                   std::conditional_t<sizeof(T) == 2, int16_t,
                                                      std::conditional_t<sizeof(T) == 4, int32_t, int64_t>>>;
            return static_cast<S>(value);
        }
        else
        {
            using U = std::conditional_t<
                sizeof(T) == 1, uint8_t,
                std::conditional_t<sizeof(T) == 2, uint16_t,
                                   std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
            return static_cast<U>(value);
        }
    }

    // An enumeration shows its name when a ToString(E) is found for it or the type registry lists it,
    // else its number.
    template <class E> static std::string EnumText(int64_t value)
    {
        if constexpr (requires(E e) {
                          {
                              ToString(e)
                              } -> std::convertible_to<std::string>;
                      })
        {
            return ToString(static_cast<E>(value));
        }
        else
        {
            return RegisteredEnumText(typeid(E), value).value_or(std::to_string(value));
        }
    }
    // An object shows its ToString() when it has one, else its type name.
    template <class T> static std::string ObjectText(const void* object)
    {
        // The pointer is stored together with the instantiation for its own T, which makes the
        // cast from void valid. ToString must be callable on a const object to be found.
        if constexpr (requires(const T& t) {
                          {
                              t.ToString()
                              } -> std::convertible_to<std::string>;
                      })
        {
            return static_cast<const T*>(object)->ToString();
        }
        else
        {
            return FullTypeName(typeid(T));
        }
    }

    MessageParam ToObject() const;
    std::string ToText() const;
    bool ToBool() const;
    int64_t ToEnum(std::type_index type) const;
    double ToDouble(bool single) const;
    int64_t ToSigned(int64_t min, int64_t max) const;
    uint64_t ToUnsigned(uint64_t max) const;
    // Being noreturn, it can end a function or lambda that returns a value, and code after a
    // failed check may rely on that check.
    [[noreturn]] void Fail(const char* target) const;

    // The default is the first alternative, std::monostate, which stands for null.
    Value m_Value;
};

// A parameter table in insertion order; keys compare by type and value, as the runtime's do.
class MessageParams
{
public:
    using Entry = std::pair<MessageParam, MessageParam>;

    MessageParams() = default;
    MessageParams(std::initializer_list<Entry> entries);

    // Adds the key or replaces its value.
    void Set(MessageParam key, MessageParam value);
    // The pointer leads into the vector: a Set that adds a key may move the entries, and Clear
    // destroys them.
    const MessageParam* Find(const MessageParam& key) const;
    size_t Count() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

    // Iteration is const, so a key cannot be altered in place and made equal to another.
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

private:
    // Searched linearly, so Set and Find slow down as the table grows.
    std::vector<Entry> m_Entries;
};

} // namespace CorvaFramework
