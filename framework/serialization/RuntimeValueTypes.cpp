/*
 * Gives the date-time, bit array and key/value pair types their registry entries, their text forms
 * and generic access to a pair's parts. Each type is registered once, by a function-local static
 * on first use. Pair types also leave a maker function in one shared table, and a type counts as a
 * pair exactly when it is in that table. Lookups take the table's lock shared, additions take it
 * exclusively.
 */
#include "framework/serialization/RuntimeValueTypes.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/engine/DateTimeText.h"

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;

// Pads with zeros on the left: 5 at two digits gives "05", and a value already wide enough comes
// back unchanged. The size test must come first because the subtraction is unsigned and would
// wrap. A minus sign would count as a digit, so callers pass values of zero or more.
std::string Padded(int64_t value, int digits)
{
    std::string text = std::to_string(value);
    return std::string(text.size() < static_cast<std::size_t>(digits) ? digits - text.size() : 0, '0') + text;
}

// The pair types made so far, with the way to make a value of each.
struct PairTypes
{
    std::shared_mutex lock;
    // Keyed by the address of the TypeInfo, so a pair type is recognised by identity and not by
    // its name.
    std::map<const TypeInfo*, std::function<Boxed(const Boxed&, const Boxed&)>> makers;
};

PairTypes& Pairs()
{
    static PairTypes pairs;
    return pairs;
}

// Having a property of the right name is not enough: another type may also have a "Key", so the
// type must be in the pair table too.
const Platform::Runtime::FieldInfo& PairField(const TypeInfo& t, std::string_view name)
{
    const Platform::Runtime::FieldInfo* field = t.FindField(name);
    if (field == nullptr || !RuntimeValueTypes::IsKeyValuePair(t))
    {
        throw std::invalid_argument(t.FullName() + " is no key/value pair");
    }
    return *field;
}

} // namespace

std::string DateTime::ToString() const
{
    return Platform::Engine::FormatDateTime(Platform::Engine::LocalDateTime::FromTicks(Ticks),
                                            "MM/dd/yyyy HH:mm:ss");
}

std::string DateTime::ToIsoString() const
{
    std::string text = Platform::Engine::FormatDateTime(Platform::Engine::LocalDateTime::FromTicks(Ticks),
                                                        "yyyy-MM-dd'T'HH:mm:ss");
    // The seven digits are the ticks within the second, which the calendar form rounds to milliseconds.
    text += '.' + Padded(Ticks < 0 ? 0 : Ticks % Platform::Engine::TicksPerSecond, 7);
    // An Unspecified time matches neither branch and ends after its seven digits.
    if (Kind == DateTimeKind::Utc)
    {
        text += 'Z';
    }
    else if (Kind == DateTimeKind::Local)
    {
        // The sign is written apart from the magnitude, so that the remainder cannot be negative:
        // -330 gives 330, then 5 and 30, hence "-05:30".
        const int32_t minutes = std::abs(OffsetMinutes);
        text += (OffsetMinutes < 0 ? "-" : "+") + Padded(minutes / 60, 2) + ":" + Padded(minutes % 60, 2);
    }
    return text;
}

BitArray BitArray::FromBytes(std::span<const uint8_t> bytes)
{
    std::vector<bool> bits;
    bits.reserve(bytes.size() * 8);
    for (const uint8_t byte : bytes)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            // Lowest bit first: the byte 0x05 gives true, false, true and then five times false.
            bits.push_back(((byte >> bit) & 1) != 0);
        }
    }
    return BitArray(std::move(bits));
}

// Calling the two getters is enough, since their statics do the registering; repeated calls change
// nothing. Pair types register on the first use of KeyValuePairType.
void RuntimeValueTypes::Register()
{
    DateTimeType();
    BitArrayType();
}

const TypeInfo& RuntimeValueTypes::DateTimeType()
{
    // The initialiser runs once even when several threads arrive together; later calls just return
    // the reference.
    static const TypeInfo& type = []() -> const TypeInfo&
    {
        using namespace Platform::Runtime;
        return DefineStruct<DateTime>("System.DateTime")
            .Assembly(std::string(kCoreLibrary))
            .Serializable()
            .Property<int64_t>("Ticks", [](const DateTime& value) { return value.Ticks; })
            .Text([](const DateTime& value) { return value.ToString(); })
            .Register();
    }();
    return type;
}

const TypeInfo& RuntimeValueTypes::BitArrayType()
{
    static const TypeInfo& type = []() -> const TypeInfo&
    {
        using namespace Platform::Runtime;
        return DefineClass<BitArray>("System.Collections.BitArray")
            .Assembly(std::string(kCoreLibrary))
            .Serializable()
            .Property<int32_t>("Count", [](const BitArray& value) { return value.Count(); })
            .Register();
    }();
    return type;
}

const TypeInfo& RuntimeValueTypes::AddPairType(const TypeInfo& registered, PairMaker make)
{
    PairTypes& pairs = Pairs();
    std::unique_lock lock(pairs.lock);
    // emplace keeps an existing entry, so a second maker for the same type would be ignored.
    pairs.makers.emplace(&registered, std::move(make));
    return registered;
}

bool RuntimeValueTypes::IsKeyValuePair(const TypeInfo& t)
{
    PairTypes& pairs = Pairs();
    std::shared_lock lock(pairs.lock);
    return pairs.makers.contains(&t);
}

const TypeInfo& RuntimeValueTypes::PairKeyType(const TypeInfo& t)
{
    return PairField(t, "Key").FieldType();
}

const TypeInfo& RuntimeValueTypes::PairValueType(const TypeInfo& t)
{
    return PairField(t, "Value").FieldType();
}

Boxed RuntimeValueTypes::MakePair(const TypeInfo& t, const Boxed& key, const Boxed& value)
{
    // The maker is copied under the lock and called after its release. It runs conversions that
    // may themselves touch the pair table, and a thread must not lock a shared_mutex it already
    // holds.
    PairMaker make;
    {
        PairTypes& pairs = Pairs();
        std::shared_lock lock(pairs.lock);
        const auto found = pairs.makers.find(&t);
        if (found == pairs.makers.end())
        {
            throw std::invalid_argument(t.FullName() + " is no key/value pair");
        }
        make = found->second;
    }
    return make(key, value);
}

Boxed RuntimeValueTypes::PairKey(const Boxed& pair)
{
    return PairField(*pair.Type(), "Key").GetValue(pair);
}

Boxed RuntimeValueTypes::PairValue(const Boxed& pair)
{
    return PairField(*pair.Type(), "Value").GetValue(pair);
}

} // namespace CorvaFramework
