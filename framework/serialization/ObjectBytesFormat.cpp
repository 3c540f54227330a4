/*
 * Answers the layout questions of the object byte format: which types count as numbers, which
 * shape a member takes, what a record's members are called and which sizes the containers record.
 * One primitive table backs the lookups in both directions between runtime types and format codes.
 * LeafShape is the base for ItemsShape, and a type without a form ends in a FormatError. The
 * functions keep no state of their own.
 */
#include "framework/serialization/ObjectBytesFormat.h"

#include <algorithm>

#include "platform/runtime/TypeRegistryName.h"

namespace CorvaFramework::ObjectBytes
{

using Platform::Runtime::FieldInfo;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

namespace
{

// One row ties a runtime kind to its format code and its width in bytes, so a kind added here
// reaches PrimitiveOf, PrimitiveSize and PrimitiveTypeInfo together.
struct PrimitiveEntry
{
    TypeKind kind;
    PrimitiveType primitive;
    size_t size;
};

constexpr PrimitiveEntry kPrimitives[] = {
    {TypeKind::Boolean, PrimitiveType::Boolean, 1}, {TypeKind::Byte, PrimitiveType::Byte, 1},
    {TypeKind::Double, PrimitiveType::Double, 8},   {TypeKind::Int16, PrimitiveType::Int16, 2},
    {TypeKind::Int32, PrimitiveType::Int32, 4},     {TypeKind::Int64, PrimitiveType::Int64, 8},
    {TypeKind::SByte, PrimitiveType::SByte, 1},     {TypeKind::Single, PrimitiveType::Single, 4},
    {TypeKind::UInt16, PrimitiveType::UInt16, 2},   {TypeKind::UInt32, PrimitiveType::UInt32, 4},
    {TypeKind::UInt64, PrimitiveType::UInt64, 8},
};

// The runtime's table of hash sizes; a dictionary grows to the first entry at least twice its size.
constexpr int32_t kPrimes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369,
};

// Trial division by odd numbers up to the square root; GetPrime calls it only for values beyond
// the prime table.
bool IsPrime(int64_t candidate)
{
    if ((candidate & 1) == 0)
    {
        return candidate == 2;
    }
    for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
    {
        if (candidate % divisor == 0)
        {
            return false;
        }
    }
    return true;
}

int64_t GetPrime(int64_t min)
{
    for (int32_t prime : kPrimes)
    {
        if (prime >= min)
        {
            return prime;
        }
    }
    // Setting the low bit starts the search at an odd number, so steps of two skip the even ones.
    for (int64_t candidate = min | 1; candidate < INT32_MAX; candidate += 2)
    {
        if (IsPrime(candidate) && (candidate - 1) % 101 != 0)
        {
            return candidate;
        }
    }
    // Reached only when no candidate below INT32_MAX fits; the request is then returned as it is.
    return min;
}

} // namespace

std::optional<PrimitiveType> PrimitiveOf(const TypeInfo& type)
{
    for (const PrimitiveEntry& entry : kPrimitives)
    {
        if (entry.kind == type.Kind())
        {
            return entry.primitive;
        }
    }
    return std::nullopt;
}

size_t PrimitiveSize(PrimitiveType primitive)
{
    for (const PrimitiveEntry& entry : kPrimitives)
    {
        if (entry.primitive == primitive)
        {
            return entry.size;
        }
    }
    // The reader relies on this zero to refuse codes such as Char or Decimal before it divides by
    // a width.
    return 0;
}

const TypeInfo* PrimitiveTypeInfo(PrimitiveType primitive)
{
    for (const PrimitiveEntry& entry : kPrimitives)
    {
        if (entry.primitive == primitive)
        {
            return &TypeRegistry::Instance().Builtin(entry.kind);
        }
    }
    return nullptr;
}

bool IsLeaf(const TypeInfo& type)
{
    return PrimitiveOf(type) || type.IsString() || (type.IsArray() && PrimitiveOf(*type.ElementType()));
}

Shape LeafShape(const TypeInfo& type)
{
    if (auto primitive = PrimitiveOf(type))
    {
        return {BinaryType::Primitive, *primitive, {}};
    }
    if (type.IsString())
    {
        return {BinaryType::String, PrimitiveType::None, {}};
    }
    if (type.IsArray())
    {
        if (auto primitive = PrimitiveOf(*type.ElementType()))
        {
            return {BinaryType::PrimitiveArray, *primitive, {}};
        }
    }
    // Arrays of texts or of arrays end here too, since only number elements have a leaf form.
    throw FormatError("Type " + type.FullName() + " has no object byte form");
}

Shape ItemsShape(const TypeInfo& element)
{
    const Shape leaf = LeafShape(element);
    switch (leaf.type)
    {
    case BinaryType::Primitive:
        return {BinaryType::PrimitiveArray, leaf.primitive, {}};
    case BinaryType::String:
        return {BinaryType::StringArray, PrimitiveType::None, {}};
    default:
        // The leaf is itself a number array, so the items form an array of arrays, which is named
        // by class rather than by a code of its own.
        return {BinaryType::SystemClass, PrimitiveType::None, element.FullName() + "[]"};
    }
}

bool SameClassName(std::string_view written, std::string_view expected)
{
    if (written == expected)
    {
        return true;
    }
    // Parsing is needed only when the texts differ; a name that does not parse matches nothing but
    // itself.
    const auto a = Platform::Runtime::ParseTypeName(written);
    const auto b = Platform::Runtime::ParseTypeName(expected);
    return a && b && Platform::Runtime::SameTypeName(*a, *b);
}

std::string ComparerName(const TypeInfo& key)
{
    return Platform::Runtime::GenericFullName("System.Collections.Generic.GenericEqualityComparer`1", {&key});
}

std::string PairName(const TypeInfo& dictionary)
{
    return Platform::Runtime::GenericFullName("System.Collections.Generic.KeyValuePair`2",
                                              {dictionary.KeyType(), dictionary.ValueType()});
}

std::vector<RecordMember> RecordMembers(const TypeInfo& record)
{
    std::vector<const TypeInfo*> bases;
    // The walk covers the whole base chain, so one base that is not serializable refuses the
    // record.
    for (const TypeInfo* type = &record; type != nullptr; type = type->BaseType())
    {
        if (!type->IsSerializable())
        {
            throw FormatError("Type " + type->FullName() + " is not marked as serializable");
        }
        if (type != &record)
        {
            bases.push_back(type);
        }
    }
    // Inherited private fields carry their class's name, or its full name when two bases share one.
    bool namesUnique = true;
    // Two bases named Item in different namespaces would both give "Item+x" for a private field x,
    // so a single clash switches every base to full names.
    for (size_t i = 0; i < bases.size(); ++i)
    {
        for (size_t j = i + 1; j < bases.size(); ++j)
        {
            namesUnique = namesUnique && bases[i]->Name() != bases[j]->Name();
        }
    }
    // Kept apart so that the prefixed names can follow all plain ones, whatever order Fields()
    // gives.
    std::vector<RecordMember> members;
    std::vector<RecordMember> privateInherited;
    for (const FieldInfo* field : record.Fields())
    {
        if (field->IsProperty() || field->IsNotSerialized())
        {
            continue;
        }
        const TypeInfo& declaring = field->DeclaringType();
        if (&declaring == &record || field->IsPublic())
        {
            members.push_back({field->Name(), field});
        }
        else
        {
            const std::string& owner = namesUnique ? declaring.Name() : declaring.FullName();
            privateInherited.push_back({owner + "+" + field->Name(), field});
        }
    }
    members.insert(members.end(), privateInherited.begin(), privateInherited.end());
    return members;
}

// Grows from 3 by doubling and taking the next prime, as if entries came one by one: 20 entries go
// 3, 7, 17, 37 and record 37, although 23 would hold them.
int32_t DictionaryHashSize(size_t count)
{
    if (count == 0)
    {
        return 0;
    }
    int64_t size = kPrimes[0];
    while (static_cast<int64_t>(count) > size)
    {
        size = GetPrime(size * 2);
    }
    return static_cast<int32_t>(size);
}

// Starts at 4 and doubles: 5 entries give 8, and none give 0.
size_t ListCapacity(size_t count)
{
    if (count == 0)
    {
        return 0;
    }
    size_t capacity = 4;
    while (capacity < count)
    {
        capacity *= 2;
    }
    return capacity;
}

} // namespace CorvaFramework::ObjectBytes
