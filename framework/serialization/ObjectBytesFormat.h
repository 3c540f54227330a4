#pragma once
// The platform's standard binary object-graph format (the runtime's binary formatter record
// layout), limited to the shapes this client stores: serialisable records whose fields are
// numbers, booleans, texts and arrays of numbers; List<T> and Dictionary<string, T> with such T;
// and such values on their own. Shared by the writer and the strict reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework::ObjectBytes
{

enum class RecordType : uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class BinaryArrayType : uint8_t
{
    Single = 0,
    Jagged = 1,
};

// A block or a graph that this form cannot hold or that is not a valid graph of it.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The binary type of a member or array element.
struct Shape
{
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None; // for Primitive and PrimitiveArray
    std::string className;                         // for SystemClass
};

// The number kinds this form carries, and their widths; none for characters, decimals and others.
std::optional<PrimitiveType> PrimitiveOf(const Platform::Runtime::TypeInfo& type);
size_t PrimitiveSize(PrimitiveType primitive); // 0 for an unsupported code
const Platform::Runtime::TypeInfo* PrimitiveTypeInfo(PrimitiveType primitive);

// A number, text or array of numbers; throws FormatError for any other type.
Shape LeafShape(const Platform::Runtime::TypeInfo& type);
// The `_items` member of List<element>: T[] of a leaf element.
Shape ItemsShape(const Platform::Runtime::TypeInfo& element);
bool IsLeaf(const Platform::Runtime::TypeInfo& type);
// Whether a written class name names `expected` (assembly versions aside).
bool SameClassName(std::string_view written, std::string_view expected);

// The runtime types inside a dictionary's form.
std::string ComparerName(const Platform::Runtime::TypeInfo& key);
std::string PairName(const Platform::Runtime::TypeInfo& dictionary);

// A record's members as the runtime writes them: its own fields, the inherited non-private
// ones, then inherited private ones named "Base+field". Throws FormatError when the record or
// a base is not serialisable.
struct RecordMember
{
    std::string name;
    const Platform::Runtime::FieldInfo* field;
};
std::vector<RecordMember> RecordMembers(const Platform::Runtime::TypeInfo& record);

// What the runtime's containers record for `count` entries added one by one.
int32_t DictionaryHashSize(size_t count);
size_t ListCapacity(size_t count);

// Limits of the reader.
inline constexpr int kMaxDepth = 32;

} // namespace CorvaFramework::ObjectBytes
