#pragma once
// The bus's values are the platform's boxed values (Platform::Runtime::Boxed): message parameters,
// script arguments and window parameters alike. What the bus adds on top:
// - BoxParam takes what a sender passes: besides Boxed's own constructors, any enumeration (shown by
//   its member name when the type registry lists it, else by its number) and any shared object
//   (shown by its ToString() when it has one, else by its type's full name). Types the registry does
//   not list get a bus-only type entry named by FullTypeName, which no lookup by name ever finds.
// - CastParam takes the value as it is stored (Boxed::Get, and the bus-only entries).
// - ConvertParam is the runtime's general value conversion (Boxed::ConvertTo), where an enumeration
//   converts only to text and to its own type and an object converts to nothing.
// Both throw Platform::Runtime::BoxedCastError (or one of its kinds) when they fail.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/base/TypeName.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedCastError;

namespace ParamDetail
{
template <class T> struct IsSharedPtr : std::false_type
{
};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type
{
};

// The registry's entry of the C++ type, or none.
const Platform::Runtime::TypeInfo* Listed(std::type_index type);
// The bus-only entry of an enumeration or class the registry does not list, made once.
const Platform::Runtime::TypeInfo& UnlistedEnum(std::type_index type, const std::string& fullName,
                                                const Platform::Runtime::TypeInfo& underlying);
const Platform::Runtime::TypeInfo& UnlistedClass(std::type_index type, const std::string& fullName,
                                                 std::string (*text)(const void*));
[[noreturn]] void ThrowCast(const Boxed& value, std::string_view wanted);

// An object shows its ToString() when it has one.
template <class T> std::string ObjectText(const void* object)
{
    return static_cast<const T*>(object)->ToString();
}

// The type of an enumeration or class on the bus: the registry's entry, else the bus-only one.
template <class T> const Platform::Runtime::TypeInfo& TypeOf()
{
    if (const Platform::Runtime::TypeInfo* listed = Listed(typeid(T)))
    {
        return *listed;
    }
    if constexpr (std::is_enum_v<T>)
    {
        using Stored = typename Platform::Runtime::Detail::Stored<std::underlying_type_t<T>>::type;
        return UnlistedEnum(typeid(T), FullTypeNameOf<T>(), Platform::Runtime::TypeOf<Stored>());
    }
    else
    {
        if constexpr (requires(const T& t) {
                          {
                              t.ToString()
                              } -> std::convertible_to<std::string>;
                      })
        {
            return UnlistedClass(typeid(T), FullTypeNameOf<T>(), &ObjectText<T>);
        }
        else
        {
            return UnlistedClass(typeid(T), FullTypeNameOf<T>(), nullptr);
        }
    }
}
} // namespace ParamDetail

// Anything BoxParam takes.
template <class T>
concept BusValue = std::constructible_from<Boxed, T> || std::same_as < std::remove_cvref_t<T>,
char > || std::is_enum_v<std::remove_cvref_t<T>> || ParamDetail::IsSharedPtr<std::remove_cvref_t<T>>::value;

template <BusValue T> Boxed BoxParam(T&& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::same_as<V, char>)
    {
        // A plain character is one UTF-16 unit.
        return Boxed(static_cast<char16_t>(static_cast<unsigned char>(value)));
    }
    else if constexpr (std::is_enum_v<V>)
    {
        return Boxed::Enum(ParamDetail::TypeOf<V>(), static_cast<int64_t>(value));
    }
    else if constexpr (ParamDetail::IsSharedPtr<V>::value)
    {
        using U = std::remove_cv_t<typename V::element_type>;
        if (!value)
        {
            return Boxed();
        }
        if (ParamDetail::Listed(typeid(U)) != nullptr)
        {
            return Boxed::From(value);
        }
        return Boxed::Object(ParamDetail::TypeOf<U>(), std::const_pointer_cast<U>(value));
    }
    else
    {
        return Boxed(std::forward<T>(value));
    }
}

// What BoxParam makes of the value, in a form a table can box in place: the value itself where Boxed's
// own constructor boxes it, else the box BoxParam makes.
template <BusValue T> decltype(auto) BoxParamArgument(T&& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (!std::same_as<V, char> && !std::is_enum_v<V> && !ParamDetail::IsSharedPtr<V>::value)
    {
        return std::forward<T>(value);
    }
    else
    {
        return BoxParam(std::forward<T>(value));
    }
}

// The stored value as it is; a text or object takes null as its empty value.
template <class T> T CastParam(const Boxed& value)
{
    if constexpr (std::is_same_v<T, Boxed>)
    {
        return value;
    }
    else if constexpr (std::is_enum_v<T>)
    {
        const auto raw = value.AsEnum();
        if (!raw || value.Type() != &ParamDetail::TypeOf<T>())
        {
            ParamDetail::ThrowCast(value, FullTypeNameOf<T>());
        }
        return static_cast<T>(*raw);
    }
    else if constexpr (ParamDetail::IsSharedPtr<T>::value)
    {
        using U = std::remove_cv_t<typename T::element_type>;
        if (value.IsNull())
        {
            return nullptr;
        }
        if (ParamDetail::Listed(typeid(U)) != nullptr)
        {
            return value.Get<T>();
        }
        if (value.Type() != &ParamDetail::TypeOf<U>())
        {
            ParamDetail::ThrowCast(value, FullTypeNameOf<U>());
        }
        return std::static_pointer_cast<U>(value.SharedObject());
    }
    else
    {
        return value.Get<T>();
    }
}

// The runtime's conversion of the value to T (Boxed keeps plain values and refuses objects).
template <class T> T ConvertParam(const Boxed& value)
{
    if constexpr (std::is_same_v<T, Boxed>)
    {
        if (value.Address() != nullptr)
        {
            ParamDetail::ThrowCast(value, "System.Object");
        }
        return value;
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return CastParam<T>(value);
    }
    else
    {
        if (value.Address() != nullptr || (value.AsEnum() && !std::is_same_v<T, std::string>))
        {
            ParamDetail::ThrowCast(value, Platform::Runtime::TypeOf<T>().FullName());
        }
        return value.template ConvertTo<T>();
    }
}

// The value's own text form ("null" for null), as log lines show it.
std::string DescribeParam(const Boxed& value);

// A parameter table in insertion order; keys compare by type and value, as the runtime's do.
class MessageParams
{
public:
    using Entry = std::pair<Boxed, Boxed>;

    MessageParams() = default;
    MessageParams(std::initializer_list<Entry> entries);
    MessageParams(const MessageParams&) = default;
    MessageParams& operator=(const MessageParams&) = default;
    // A table moved from is empty.
    MessageParams(MessageParams&& other) noexcept
        : m_Entries(std::move(other.m_Entries)), m_Count(std::exchange(other.m_Count, 0))
    {
        other.m_Entries.clear();
    }
    MessageParams& operator=(MessageParams&& other) noexcept
    {
        if (this != &other)
        {
            m_Entries = std::move(other.m_Entries);
            m_Count = std::exchange(other.m_Count, 0);
            other.m_Entries.clear();
        }
        return *this;
    }

    // Adds the key or replaces its value.
    void Set(Boxed key, Boxed value);
    const Boxed* Find(const Boxed& key) const;
    // Find(Boxed(index)) without making the key: bus arguments sit under 0 .. n-1 in order.
    const Boxed* FindIndex(int32_t index) const
    {
        const auto at = static_cast<size_t>(index);
        if (index >= 0 && at < m_Count && IsIndex(m_Entries[at].first, index))
        {
            return &m_Entries[at].second;
        }
        for (const Entry& entry : *this)
        {
            if (IsIndex(entry.first, index))
            {
                return &entry.second;
            }
        }
        return nullptr;
    }
    size_t Count() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    // Keeps the storage, so a pooled message fills its table again without allocating. Texts and
    // objects are let go of now; slots left with plain values are built over by the next fill.
    void Clear() noexcept
    {
        for (Entry& entry : std::span(m_Entries.data(), m_Count))
        {
            if (entry.first.HoldsResource() || entry.second.HoldsResource())
            {
                LetGo(entry);
            }
        }
        m_Count = 0;
    }
    void Reserve(size_t count) { m_Entries.reserve(count); }
    // Adds the int32 key index, which the table does not hold yet (the caller knows it is new), with the
    // value Boxed makes of `value`, boxed in place.
    template <class V> void AppendIndex(int32_t index, V&& value)
    {
        Append(std::piecewise_construct, std::forward_as_tuple(index),
               std::forward_as_tuple(std::forward<V>(value)));
    }

    std::vector<Entry>::const_iterator begin() const { return m_Entries.begin(); }
    std::vector<Entry>::const_iterator end() const
    {
        return m_Entries.begin() + static_cast<std::ptrdiff_t>(m_Count);
    }

private:
    static bool IsIndex(const Boxed& key, int32_t index)
    {
        const int32_t* number = key.PlainIf<int32_t>();
        return number != nullptr && *number == index;
    }

    // Empties the entry, out of line: most entries hold plain values only.
    static void LetGo(Entry& entry) noexcept;

    template <class... A> void Append(A&&... args)
    {
        if (m_Count == m_Entries.size())
        {
            m_Entries.emplace_back(std::forward<A>(args)...);
        }
        else
        {
            // The slot holds plain values only, whose end needs no destructor call.
            Entry* slot = &m_Entries[m_Count];
            try
            {
                std::construct_at(slot, std::forward<A>(args)...);
            }
            catch (...)
            {
                std::construct_at(slot); // the vector still owns an entry there
                throw;
            }
        }
        ++m_Count;
    }

    // The entries are the first m_Count; the rest are slots kept from earlier fills.
    std::vector<Entry> m_Entries;
    size_t m_Count = 0;
};

} // namespace CorvaFramework
