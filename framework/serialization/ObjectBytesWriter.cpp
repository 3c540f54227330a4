#include "framework/serialization/ObjectBytesWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <span>

#include "framework/serialization/ObjectBytesFormat.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"

namespace CorvaFramework
{

using namespace ObjectBytes;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::BoxedList;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;

namespace
{

// A growing buffer that keeps the capacity a memory stream would reach: at least 256 bytes,
// doubled when a write passes it, or exactly the needed size when one write is larger still.
class Sink
{
public:
    void Write(const uint8_t* data, size_t size)
    {
        const size_t needed = m_Bytes.size() + size;
        if (needed > m_Capacity)
        {
            m_Capacity = std::max({needed, size_t{256}, m_Capacity * 2});
        }
        m_Bytes.insert(m_Bytes.end(), data, data + size);
    }
    void Byte(uint8_t value) { Write(&value, 1); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Int32(int32_t value) { Unsigned(static_cast<uint32_t>(value), 4); }
    void Unsigned(uint64_t value, size_t width)
    {
        uint8_t bytes[8];
        for (size_t i = 0; i < width; ++i)
        {
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        }
        Write(bytes, width);
    }
    // Length-prefixed text: the UTF-8 byte count in 7-bit groups, then the bytes.
    void Text(std::string_view text)
    {
        uint32_t length = static_cast<uint32_t>(text.size());
        while (length >= 0x80)
        {
            Byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<uint8_t>(length));
        Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }
    size_t Capacity() const { return m_Capacity; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Capacity = 0;
};

uint64_t PrimitiveBits(const Boxed& value, PrimitiveType primitive)
{
    switch (primitive)
    {
    case PrimitiveType::Boolean:
        return value.Get<bool>() ? 1 : 0;
    case PrimitiveType::Byte:
        return value.Get<uint8_t>();
    case PrimitiveType::SByte:
        return static_cast<uint8_t>(value.Get<int8_t>());
    case PrimitiveType::Int16:
        return static_cast<uint16_t>(value.Get<int16_t>());
    case PrimitiveType::UInt16:
        return value.Get<uint16_t>();
    case PrimitiveType::Int32:
        return static_cast<uint32_t>(value.Get<int32_t>());
    case PrimitiveType::UInt32:
        return value.Get<uint32_t>();
    case PrimitiveType::Int64:
        return static_cast<uint64_t>(value.Get<int64_t>());
    case PrimitiveType::UInt64:
        return value.Get<uint64_t>();
    case PrimitiveType::Single:
        return std::bit_cast<uint32_t>(value.Get<float>());
    case PrimitiveType::Double:
        return std::bit_cast<uint64_t>(value.Get<double>());
    default:
        throw FormatError("unsupported primitive");
    }
}

struct Member
{
    std::string name;
    Shape shape;
};

// An object referenced from an earlier record and written after it, in the order of first reference.
struct Pending
{
    enum class Kind
    {
        PrimitiveArray, // T[] of numbers (byte blocks included)
        ListItems,      // the `_items` array of a list, of its capacity
        Comparer,
        Pairs,
    };
    Kind kind;
    int32_t id;
    Boxed value;
};

class GraphWriter
{
public:
    explicit GraphWriter(Sink& sink) : m_Out(sink) {}

    void Write(const Boxed& root)
    {
        const int32_t rootId = NewId();
        m_Out.Record(RecordType::SerializedStreamHeader);
        m_Out.Int32(rootId);
        m_Out.Int32(-1); // no headers
        m_Out.Int32(1);  // major version
        m_Out.Int32(0);  // minor version
        Object(root, rootId);
        while (!m_Pending.empty())
        {
            const Pending next = std::move(m_Pending.front());
            m_Pending.pop_front();
            WritePending(next);
        }
        m_Out.Record(RecordType::MessageEnd);
    }

private:
    int32_t NewId() { return m_NextId++; }
    // Boxed value types nested in another record get negative ids from the same counter.
    int32_t NewNestedId() { return -(m_NextId++); }

    void Object(const Boxed& value, int32_t id)
    {
        const TypeInfo& type = *value.Type();
        if (type.IsRecord())
        {
            RecordObject(value, id);
        }
        else if (type.IsList() && IsLeaf(*type.ElementType()))
        {
            ListObject(value, id);
        }
        else if (type.IsDictionary() && type.KeyType()->IsString() && IsLeaf(*type.ValueType()))
        {
            DictionaryObject(value, id);
        }
        else if (type.IsString())
        {
            StringObject(*value.AsString(), id);
        }
        else if (LeafShape(type).type == BinaryType::PrimitiveArray)
        {
            PrimitiveArray(value, id, 0);
        }
        else
        {
            throw FormatError("Type " + type.FullName() + " has no object byte form");
        }
    }

    int32_t LibraryId(const std::string& assembly)
    {
        const auto found = m_Libraries.find(assembly);
        if (found != m_Libraries.end())
        {
            return found->second;
        }
        const int32_t id = NewId();
        m_Libraries.emplace(assembly, id);
        m_Out.Record(RecordType::BinaryLibrary);
        m_Out.Int32(id);
        m_Out.Text(assembly);
        return id;
    }

    // The record's header, or a reference to the metadata of an earlier record of the same class.
    void ClassHeader(int32_t id, const std::string& name, int32_t libraryId,
                     const std::vector<Member>& members)
    {
        const auto earlier = m_Metadata.find(name);
        if (earlier != m_Metadata.end())
        {
            m_Out.Record(RecordType::ClassWithId);
            m_Out.Int32(id);
            m_Out.Int32(earlier->second);
            return;
        }
        m_Metadata.emplace(name, id);
        m_Out.Record(libraryId != 0 ? RecordType::ClassWithMembersAndTypes
                                    : RecordType::SystemClassWithMembersAndTypes);
        m_Out.Int32(id);
        m_Out.Text(name);
        m_Out.Int32(static_cast<int32_t>(members.size()));
        for (const Member& member : members)
        {
            m_Out.Text(member.name);
        }
        for (const Member& member : members)
        {
            m_Out.Byte(static_cast<uint8_t>(member.shape.type));
        }
        for (const Member& member : members)
        {
            if (member.shape.type == BinaryType::Primitive || member.shape.type == BinaryType::PrimitiveArray)
            {
                m_Out.Byte(static_cast<uint8_t>(member.shape.primitive));
            }
            else if (member.shape.type == BinaryType::SystemClass)
            {
                m_Out.Text(member.shape.className);
            }
        }
        if (libraryId != 0)
        {
            m_Out.Int32(libraryId);
        }
    }

    void RecordObject(const Boxed& value, int32_t id)
    {
        const TypeInfo& type = *value.Type();
        const std::vector<RecordMember> fields = RecordMembers(type);
        std::vector<Member> members;
        for (const RecordMember& field : fields)
        {
            members.push_back({field.name, LeafShape(field.field->FieldType())});
        }
        const bool system = Platform::Runtime::AssemblySimpleName(type.Assembly()) == "mscorlib";
        const int32_t libraryId = system ? 0 : LibraryId(type.Assembly());
        ClassHeader(id, type.FullName(), libraryId, members);
        for (size_t i = 0; i < fields.size(); ++i)
        {
            Leaf(fields[i].field->GetValue(value), members[i].shape);
        }
    }

    // A member value of a leaf shape: inline numbers, texts as string records, arrays by reference.
    void Leaf(const Boxed& value, const Shape& shape)
    {
        if (shape.type == BinaryType::Primitive)
        {
            m_Out.Unsigned(PrimitiveBits(value, shape.primitive), PrimitiveSize(shape.primitive));
        }
        else if (value.IsNull())
        {
            m_Out.Record(RecordType::ObjectNull);
        }
        else if (shape.type == BinaryType::String)
        {
            StringObject(*value.AsString(), NewId());
        }
        else
        {
            Reference(Pending::Kind::PrimitiveArray, value);
        }
    }

    void Reference(Pending::Kind kind, const Boxed& value)
    {
        const int32_t id = NewId();
        m_Out.Record(RecordType::MemberReference);
        m_Out.Int32(id);
        m_Pending.push_back({kind, id, value});
    }

    void StringObject(const std::string& text, int32_t id)
    {
        m_Out.Record(RecordType::BinaryObjectString);
        m_Out.Int32(id);
        m_Out.Text(text);
    }

    // List<T>: its fields `_items` (an array of its capacity), `_size` and `_version`.
    void ListObject(const Boxed& value, int32_t id)
    {
        const auto list = value.AsList();
        const int32_t size = static_cast<int32_t>(list->Count());
        const std::vector<Member> members = {{"_items", ItemsShape(list->ElementType())},
                                             {"_size", {BinaryType::Primitive, PrimitiveType::Int32, {}}},
                                             {"_version", {BinaryType::Primitive, PrimitiveType::Int32, {}}}};
        ClassHeader(id, value.Type()->FullName(), 0, members);
        Reference(Pending::Kind::ListItems, value);
        m_Out.Int32(size);
        m_Out.Int32(size); // one change per added item
    }

    // Dictionary<string, T>: `Version`, `Comparer`, `HashSize` and, once it holds entries,
    // `KeyValuePairs`, an array of key-value records.
    void DictionaryObject(const Boxed& value, int32_t id)
    {
        const auto dictionary = value.AsDictionary();
        const size_t count = dictionary->Count();
        std::vector<Member> members = {
            {"Version", {BinaryType::Primitive, PrimitiveType::Int32, {}}},
            {"Comparer", {BinaryType::SystemClass, {}, ComparerName(dictionary->KeyType())}},
            {"HashSize", {BinaryType::Primitive, PrimitiveType::Int32, {}}}};
        if (count != 0)
        {
            members.push_back(
                {"KeyValuePairs", {BinaryType::SystemClass, {}, PairName(*value.Type()) + "[]"}});
        }
        ClassHeader(id, value.Type()->FullName(), 0, members);
        m_Out.Int32(static_cast<int32_t>(count));
        Reference(Pending::Kind::Comparer, value);
        m_Out.Int32(DictionaryHashSize(count));
        if (count != 0)
        {
            Reference(Pending::Kind::Pairs, value);
        }
    }

    void WritePending(const Pending& pending)
    {
        switch (pending.kind)
        {
        case Pending::Kind::PrimitiveArray:
            PrimitiveArray(pending.value, pending.id, 0);
            break;
        case Pending::Kind::ListItems:
            ListItems(pending.value, pending.id);
            break;
        case Pending::Kind::Comparer:
            ClassHeader(pending.id, ComparerName(pending.value.AsDictionary()->KeyType()), 0, {});
            break;
        case Pending::Kind::Pairs:
            Pairs(pending.value, pending.id);
            break;
        }
    }

    // A one-dimensional array of numbers (an array, or a list's items) written as its raw bytes,
    // padded with zeros to `length`.
    void PrimitiveArray(const Boxed& value, int32_t id, size_t length)
    {
        const PrimitiveType primitive = *PrimitiveOf(*value.Type()->ElementType());
        const size_t width = PrimitiveSize(primitive);
        std::vector<uint8_t> data;
        if (const std::vector<uint8_t>* bytes = value.AsBytes())
        {
            data = *bytes;
        }
        else
        {
            for (const Boxed& item : value.AsList()->Items())
            {
                const uint64_t bits = PrimitiveBits(item, primitive);
                for (size_t i = 0; i < width; ++i)
                {
                    data.push_back(static_cast<uint8_t>(bits >> (8 * i)));
                }
            }
        }
        length = std::max(length, data.size() / width);
        data.resize(length * width, 0);
        m_Out.Record(RecordType::ArraySinglePrimitive);
        m_Out.Int32(id);
        m_Out.Int32(static_cast<int32_t>(length));
        m_Out.Byte(static_cast<uint8_t>(primitive));
        if (primitive == PrimitiveType::Byte)
        {
            m_Out.Write(data.data(), data.size());
            return;
        }
        // Other number arrays go out in chunks of 4096 bytes.
        for (size_t offset = 0; offset < data.size(); offset += 4096)
        {
            m_Out.Write(data.data() + offset, std::min<size_t>(4096, data.size() - offset));
        }
    }

    void ListItems(const Boxed& value, int32_t id)
    {
        const auto list = value.AsList();
        const TypeInfo& element = list->ElementType();
        const size_t capacity = ListCapacity(list->Count());
        const Shape items = ItemsShape(element);
        if (items.type == BinaryType::PrimitiveArray)
        {
            PrimitiveArray(value, id, capacity); // zeros past the list's size
            return;
        }
        if (items.type == BinaryType::StringArray)
        {
            m_Out.Record(RecordType::ArraySingleString);
            m_Out.Int32(id);
            m_Out.Int32(static_cast<int32_t>(capacity));
            // Nulls of a one-dimensional array are gathered into one null-run record.
            int32_t nulls = static_cast<int32_t>(capacity - list->Count());
            for (const Boxed& item : list->Items())
            {
                if (item.IsNull())
                {
                    ++m_NullRun;
                    continue;
                }
                FlushNulls();
                StringObject(*item.AsString(), NewId());
            }
            m_NullRun += nulls;
            FlushNulls();
            return;
        }
        // Arrays of arrays: a jagged array whose nulls are written one by one.
        m_Out.Record(RecordType::BinaryArray);
        m_Out.Int32(id);
        m_Out.Byte(static_cast<uint8_t>(BinaryArrayType::Jagged));
        m_Out.Int32(1);
        m_Out.Int32(static_cast<int32_t>(capacity));
        m_Out.Byte(static_cast<uint8_t>(BinaryType::PrimitiveArray));
        m_Out.Byte(static_cast<uint8_t>(*PrimitiveOf(*element.ElementType())));
        for (const Boxed& item : list->Items())
        {
            if (item.IsNull())
            {
                m_Out.Record(RecordType::ObjectNull);
            }
            else
            {
                Reference(Pending::Kind::PrimitiveArray, item);
            }
        }
        for (size_t i = list->Count(); i < capacity; ++i)
        {
            m_Out.Record(RecordType::ObjectNull);
        }
    }

    void FlushNulls()
    {
        if (m_NullRun == 1)
        {
            m_Out.Record(RecordType::ObjectNull);
        }
        else if (m_NullRun > 1 && m_NullRun < 256)
        {
            m_Out.Record(RecordType::ObjectNullMultiple256);
            m_Out.Byte(static_cast<uint8_t>(m_NullRun));
        }
        else if (m_NullRun >= 256)
        {
            m_Out.Record(RecordType::ObjectNullMultiple);
            m_Out.Int32(m_NullRun);
        }
        m_NullRun = 0;
    }

    void Pairs(const Boxed& value, int32_t id)
    {
        const auto dictionary = value.AsDictionary();
        const std::string pairName = PairName(*value.Type());
        m_Out.Record(RecordType::BinaryArray);
        m_Out.Int32(id);
        m_Out.Byte(static_cast<uint8_t>(BinaryArrayType::Single));
        m_Out.Int32(1);
        m_Out.Int32(static_cast<int32_t>(dictionary->Count()));
        m_Out.Byte(static_cast<uint8_t>(BinaryType::SystemClass));
        m_Out.Text(pairName);
        const std::vector<Member> members = {{"key", LeafShape(dictionary->KeyType())},
                                             {"value", LeafShape(dictionary->ValueType())}};
        for (const auto& [key, item] : dictionary->Entries())
        {
            ClassHeader(NewNestedId(), pairName, 0, members);
            Leaf(key, members[0].shape);
            Leaf(item, members[1].shape);
        }
    }

    Sink& m_Out;
    int32_t m_NextId = 1;
    int32_t m_NullRun = 0;
    std::deque<Pending> m_Pending;
    std::map<std::string, int32_t> m_Metadata;
    std::map<std::string, int32_t> m_Libraries;
};

} // namespace

std::vector<uint8_t> ObjectBytesWriter::Encode(const Boxed& graph, size_t* capacity)
{
    if (graph.IsNull())
    {
        throw FormatError("no object to encode");
    }
    Sink sink;
    GraphWriter(sink).Write(graph);
    if (capacity != nullptr)
    {
        *capacity = sink.Capacity();
    }
    return sink.Take();
}

std::vector<uint8_t> ObjectBytesWriter::EncodeBlock(const Boxed& graph)
{
    size_t capacity = 0;
    std::vector<uint8_t> bytes = Encode(graph, &capacity);
    bytes.resize(capacity, 0);
    return bytes;
}

} // namespace CorvaFramework
