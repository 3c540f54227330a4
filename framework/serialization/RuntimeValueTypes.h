#pragma once
// Three values of the C# base library that the comma-list text and the JSON writer know by kind: the
// date-time, the bit array and the key/value pair. Each is a type of the registry under its C# full name,
// made known on first use of its TypeOf and by RuntimeValueTypes::Register.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

// System.DateTimeKind.
enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

// System.DateTime: 100-nanosecond ticks since 0001-01-01 00:00 and the kind. A local time also carries
// the offset of its zone from UTC, which the ISO form writes.
struct DateTime
{
    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;
    int32_t OffsetMinutes = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    // The invariant culture's general form: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss.fffffff", then "Z" for a UTC time, the offset ("+hh:mm") for a local one.
    std::string ToIsoString() const;
};

// System.Collections.BitArray: a collection of booleans. Made from bytes (bit 0 of byte 0 first) or
// from the booleans; it has no constructor without arguments.
class BitArray
{
public:
    explicit BitArray(std::vector<bool> bits) : m_Bits(std::move(bits)) {}
    static BitArray FromBytes(std::span<const uint8_t> bytes);

    int32_t Count() const noexcept { return static_cast<int32_t>(m_Bits.size()); }
    bool Get(int32_t index) const { return m_Bits.at(static_cast<std::size_t>(index)); }
    const std::vector<bool>& Bits() const noexcept { return m_Bits; }

private:
    std::vector<bool> m_Bits;
};

// System.Collections.Generic.KeyValuePair<K, V>: a value whose Key and Value can only be read.
template <class K, class V> struct KeyValuePair
{
    K Key{};
    V Value{};

    friend bool operator==(const KeyValuePair&, const KeyValuePair&) = default;
};

class RuntimeValueTypes
{
public:
    using TypeInfo = Platform::Runtime::TypeInfo;
    using Boxed = Platform::Runtime::Boxed;

    // Registers the date-time and the bit array; any thread, once.
    static void Register();
    static const TypeInfo& DateTimeType();
    static const TypeInfo& BitArrayType();

    // Whether the type is a KeyValuePair<K, V>; its key and value types.
    static bool IsKeyValuePair(const TypeInfo& t);
    static const TypeInfo& PairKeyType(const TypeInfo& t);
    static const TypeInfo& PairValueType(const TypeInfo& t);
    // A pair of the type from a key and a value of its key and value types.
    static Boxed MakePair(const TypeInfo& t, const Boxed& key, const Boxed& value);
    static Boxed PairKey(const Boxed& pair);
    static Boxed PairValue(const Boxed& pair);

    template <class K, class V> static const TypeInfo& KeyValuePairType();

private:
    template <class T> static T Unboxed(const Boxed& value)
    {
        return value.IsNull() ? T{} : Platform::Runtime::BoxTraits<T>::FromBoxed(value);
    }
    using PairMaker = std::function<Boxed(const Boxed& key, const Boxed& value)>;
    static const TypeInfo& AddPairType(const TypeInfo& registered, PairMaker make);
};

} // namespace CorvaFramework

namespace Platform::Runtime
{
template <> struct TypeOfTraits<CorvaFramework::DateTime>
{
    static const TypeInfo& Get() { return CorvaFramework::RuntimeValueTypes::DateTimeType(); }
};
template <> struct TypeOfTraits<CorvaFramework::BitArray>
{
    static const TypeInfo& Get() { return CorvaFramework::RuntimeValueTypes::BitArrayType(); }
};
template <class K, class V> struct TypeOfTraits<CorvaFramework::KeyValuePair<K, V>>
{
    static const TypeInfo& Get() { return CorvaFramework::RuntimeValueTypes::KeyValuePairType<K, V>(); }
};
} // namespace Platform::Runtime

namespace CorvaFramework
{

template <class K, class V> const Platform::Runtime::TypeInfo& RuntimeValueTypes::KeyValuePairType()
{
    using Pair = KeyValuePair<K, V>;
    static const TypeInfo& type = []() -> const TypeInfo&
    {
        using namespace Platform::Runtime;
        const TypeInfo& made =
            DefineStruct<Pair>(GenericTypeName<K, V>("System.Collections.Generic.KeyValuePair`2"))
                .Assembly(std::string(kCoreLibrary))
                .Serializable()
                .template Property<K>("Key", [](const Pair& pair) { return pair.Key; })
                .template Property<V>("Value", [](const Pair& pair) { return pair.Value; })
                .Register();
        return AddPairType(made,
                           [](const Boxed& key, const Boxed& value) {
                               return Boxed::From(Pair{Unboxed<K>(key), Unboxed<V>(value)});
                           });
    }();
    return type;
}

} // namespace CorvaFramework
