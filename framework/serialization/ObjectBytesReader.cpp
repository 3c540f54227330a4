/*
 * Reads a block of the binary object format into a boxed value, in two passes. GraphParser walks
 * the records front to back and stores each object as a Node under its id, leaving references as
 * plain ids because their targets may come later. GraphBuilder then starts at the root id, follows
 * those ids and checks classes, members and arrays against the type registry before making values.
 * Both passes limit nesting with kMaxDepth, and a malformed block ends in a FormatError through
 * Fail. Nodes keep views into the input, so the bytes must stay in place until the result is
 * built.
 */
#include "framework/serialization/ObjectBytesReader.h"

#include <bit>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
using Platform::Runtime::TypeRegistry;

namespace
{

[[noreturn]] void Fail(const std::string& reason)
{
    throw FormatError(reason);
}

// A forward-only reader over a borrowed block. Reads go through Need before they touch a byte, so
// m_Pos never passes the end and Remaining cannot wrap around.
class Cursor
{
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    size_t Remaining() const { return m_Bytes.size() - m_Pos; }
    uint8_t Byte()
    {
        Need(1);
        return m_Bytes[m_Pos++];
    }
    // Assembles a little-endian number byte by byte, whatever the host's byte order: 2C 01 00 00
    // gives 0x012C, which is 300. The width must not exceed 8, the size of the result. A narrower
    // signed value comes back without its sign extended, so callers cast it to its own width.
    uint64_t Unsigned(size_t width)
    {
        Need(width);
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
        {
            value |= static_cast<uint64_t>(m_Bytes[m_Pos + i]) << (8 * i);
        }
        m_Pos += width;
        return value;
    }
    int32_t Int32() { return static_cast<int32_t>(Unsigned(4)); }
    // A count or length: not negative, and at most one per `unit` bytes left.
    size_t Count(size_t unit)
    {
        const int32_t count = Int32();
        // The sign is tested before the cast, because -1 would become a huge size_t. Dividing the
        // rest avoids a product that could overflow: 10 bytes left with a unit of 2 allow a count
        // of 5.
        if (count < 0 || static_cast<size_t>(count) > Remaining() / unit)
        {
            Fail("a count of " + std::to_string(count) + " exceeds the bytes that remain");
        }
        return static_cast<size_t>(count);
    }
    // The length comes first in groups of seven bits, lowest group first, with the top bit of a
    // byte announcing another: AC 02 is 44 + 2 * 128 = 300. The characters follow as raw bytes and
    // are not checked for valid UTF-8.
    std::string Text()
    {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            const uint8_t part = Byte();
            // The fifth byte supplies bits 28 to 30, so it may be 7 at most. A continuation bit
            // also makes it larger than 7, which ends the loop here at the latest.
            if (shift == 28 && part > 0x07)
            {
                Fail("a text length of more than 31 bits");
            }
            length |= static_cast<uint32_t>(part & 0x7F) << shift;
            if ((part & 0x80) == 0)
            {
                break;
            }
        }
        const std::span<const uint8_t> bytes = Take(length);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::span<const uint8_t> Take(size_t size)
    {
        Need(size);
        const std::span<const uint8_t> part = m_Bytes.subspan(m_Pos, size);
        m_Pos += size;
        return part;
    }

private:
    // Throws before the position moves, and compares with the rest instead of adding to m_Pos, so
    // a huge size cannot overflow.
    void Need(size_t size) const
    {
        if (Remaining() < size)
        {
            Fail("the block ends inside a record");
        }
    }

    std::span<const uint8_t> m_Bytes;
    size_t m_Pos = 0;
};

struct MemberInfo
{
    std::string name;
    Shape shape;
};

// Member names and shapes of one class. Several nodes can share it, since a ClassWithId record
// repeats only the values.
struct ClassInfo
{
    std::string name;
    int32_t libraryId = 0; // 0: a class of the core library
    std::vector<MemberInfo> members;
};

// One member or element as the parser leaves it: nothing, the raw bits of a number, or the id of
// an object that may not have been read yet.
struct Value
{
    enum class Kind : uint8_t
    {
        Null,
        Primitive,
        Reference,
    };
    // Null has to be the default, because Elements makes runs of nulls by growing the vector.
    Kind kind = Kind::Null;
    uint64_t bits = 0;
    int32_t id = 0;
};

// One parsed object. `kind` decides which of the fields below hold anything; `info` points into
// the parser's class table and `data` into the input block, so a node must not outlive either.
struct Node
{
    enum class Kind : uint8_t
    {
        Class,
        String,
        PrimitiveArray,
        ReferenceArray,
    };
    Kind kind = Kind::Class;
    const ClassInfo* info = nullptr; // Class
    std::vector<Value> values;       // Class members, ReferenceArray elements
    std::string text;                // String
    PrimitiveType primitive{};       // PrimitiveArray
    std::span<const uint8_t> data;   // PrimitiveArray
    Shape element;                   // ReferenceArray
    BinaryArrayType arrayType{};     // ReferenceArray
};

// First pass: every record into nodes by object id, checked for shape and bounds.
class GraphParser
{
public:
    explicit GraphParser(std::span<const uint8_t> bytes) : m_In(bytes), m_ElementBudget(bytes.size()) {}

    // Reads the header, then records until the end mark, and returns the root's id. The root is
    // looked up only after the loop because its record may stand anywhere in the block.
    int32_t Parse()
    {
        if (m_In.Remaining() == 0)
        {
            Fail("Attempting to deserialize an empty stream.");
        }
        if (m_In.Byte() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
        {
            Fail("the block does not start with a header record");
        }
        const int32_t rootId = m_In.Int32();
        const int32_t headerId = m_In.Int32();
        const int32_t major = m_In.Int32();
        const int32_t minor = m_In.Int32();
        if (rootId <= 0 || headerId != -1 || major != 1 || minor != 0)
        {
            Fail("an unsupported header record");
        }
        while (true)
        {
            const uint8_t type = m_In.Byte();
            if (type == static_cast<uint8_t>(RecordType::MessageEnd))
            {
                break;
            }
            if (type == static_cast<uint8_t>(RecordType::BinaryLibrary))
            {
                Library();
                continue;
            }
            ObjectRecord(type, 0);
        }
        if (m_Nodes.count(rootId) == 0)
        {
            Fail("the root object is missing");
        }
        return rootId;
    }

    // References are not checked while parsing, since they may point forward. A target that never
    // came is noticed here, when the builder follows it.
    const Node& At(int32_t id) const
    {
        const auto found = m_Nodes.find(id);
        if (found == m_Nodes.end())
        {
            Fail("a reference to the missing object " + std::to_string(id));
        }
        return found->second;
    }

    const std::string& LibraryName(int32_t id) const { return m_Libraries.at(id); }

private:
    void Library()
    {
        const int32_t id = m_In.Int32();
        std::string name = m_In.Text();
        // 0 cannot be a library id, because ClassInfo uses it for the core library.
        if (id == 0 || !m_Libraries.emplace(id, std::move(name)).second)
        {
            Fail("a library id given twice");
        }
    }

    // Ids are taken when a record starts, so a record nested inside it cannot take the same one.
    int32_t NewObjectId()
    {
        const int32_t id = m_In.Int32();
        if (id == 0 || !m_Ids.insert(id).second)
        {
            Fail("an object id of 0 or given twice");
        }
        return id;
    }

    void Add(int32_t id, Node node)
    {
        if (!m_Nodes.emplace(id, std::move(node)).second)
        {
            Fail("an object id given twice");
        }
    }

    // An object record (class, string or array); answers its id.
    int32_t ObjectRecord(uint8_t type, int depth)
    {
        // Nested records recurse through Elements and MemberValue with depth + 1, so this bounds
        // the call stack.
        if (depth > kMaxDepth)
        {
            Fail("the graph nests too deeply");
        }
        switch (static_cast<RecordType>(type))
        {
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
            return ClassRecord(type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes), depth);
        case RecordType::ClassWithId:
        {
            const int32_t id = NewObjectId();
            // The second id names an earlier object whose record spelled out the class; only ids
            // in m_Classes qualify, so a text or an array cannot serve as metadata.
            const auto info = m_Classes.find(m_In.Int32());
            if (info == m_Classes.end())
            {
                Fail("a class record refers to missing metadata");
            }
            ClassValues(id, *info->second, depth);
            return id;
        }
        case RecordType::BinaryObjectString:
        {
            const int32_t id = NewObjectId();
            Node node;
            node.kind = Node::Kind::String;
            node.text = m_In.Text();
            Add(id, std::move(node));
            return id;
        }
        case RecordType::ArraySinglePrimitive:
        {
            const int32_t id = NewObjectId();
            const int32_t length = m_In.Int32();
            Node node;
            node.kind = Node::Kind::PrimitiveArray;
            node.primitive = static_cast<PrimitiveType>(m_In.Byte());
            const size_t width = PrimitiveSize(node.primitive);
            // The zero width must be tested first, as it also guards the division. The length
            // limit keeps the product below within the block.
            if (width == 0 || length < 0 || static_cast<size_t>(length) > m_In.Remaining() / width)
            {
                Fail("an unsupported or oversized number array");
            }
            node.data = m_In.Take(static_cast<size_t>(length) * width);
            Add(id, std::move(node));
            return id;
        }
        case RecordType::ArraySingleString:
        {
            const int32_t id = NewObjectId();
            Node node;
            node.kind = Node::Kind::ReferenceArray;
            node.element.type = BinaryType::String;
            node.arrayType = BinaryArrayType::Single;
            Elements(node, Length(), depth);
            Add(id, std::move(node));
            return id;
        }
        case RecordType::BinaryArray:
            return BinaryArray(depth);
        default:
            Fail("an unexpected record of type " + std::to_string(type));
        }
    }

    // Reads what follows a type byte: a number code, a class name, or nothing for texts and arrays
    // of texts. Refusing unknown number codes here means MemberValue can rely on a non-zero width.
    Shape ReadShapeInfo(BinaryType type)
    {
        Shape shape;
        shape.type = type;
        switch (type)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            shape.primitive = static_cast<PrimitiveType>(m_In.Byte());
            if (PrimitiveSize(shape.primitive) == 0)
            {
                Fail("an unsupported primitive type");
            }
            break;
        case BinaryType::SystemClass:
            shape.className = m_In.Text();
            break;
        case BinaryType::String:
            break;
        case BinaryType::StringArray:
            break;
        default:
            Fail("an unsupported member type");
        }
        return shape;
    }

    // Reads a class description and then its first set of values. The parts are stored in columns:
    // id, class name, count, all member names, all type bytes, then the extra type data and, for
    // classes outside the core library, the library id.
    int32_t ClassRecord(bool withLibrary, int depth)
    {
        const int32_t id = NewObjectId();
        auto info = std::make_unique<ClassInfo>();
        info->name = m_In.Text();
        const size_t count = m_In.Count(2); // a name length and a type byte at least
        info->members.resize(count);
        for (MemberInfo& member : info->members)
        {
            member.name = m_In.Text();
        }
        std::vector<BinaryType> types(count);
        for (BinaryType& type : types)
        {
            type = static_cast<BinaryType>(m_In.Byte());
        }
        for (size_t i = 0; i < count; ++i)
        {
            info->members[i].shape = ReadShapeInfo(types[i]);
        }
        if (withLibrary)
        {
            info->libraryId = m_In.Int32();
            if (info->libraryId == 0 || m_Libraries.count(info->libraryId) == 0)
            {
                Fail("a class record names a missing library");
            }
        }
        // Stored before the values are read, so that a nested object of the same class can already
        // refer to it. The id is fresh from NewObjectId, so the insertion cannot meet an older
        // entry.
        const ClassInfo& stored = *m_Classes.emplace(id, std::move(info)).first->second;
        ClassValues(id, stored, depth);
        return id;
    }

    // Keeps the values in the order of info.members; the builder pairs the two by index.
    void ClassValues(int32_t id, const ClassInfo& info, int depth)
    {
        Node node;
        node.kind = Node::Kind::Class;
        node.info = &info;
        node.values.reserve(info.members.size());
        for (const MemberInfo& member : info.members)
        {
            node.values.push_back(MemberValue(member.shape, depth));
        }
        Add(id, std::move(node));
    }

    // A number stands inline without a record byte. Other members start with one, and an array can
    // appear only as a MemberReference to a record elsewhere.
    Value MemberValue(const Shape& shape, int depth)
    {
        if (shape.type == BinaryType::Primitive)
        {
            return {Value::Kind::Primitive, m_In.Unsigned(PrimitiveSize(shape.primitive)), 0};
        }
        while (true)
        {
            const uint8_t type = m_In.Byte();
            switch (static_cast<RecordType>(type))
            {
            case RecordType::BinaryLibrary:
                Library();
                continue;
            case RecordType::ObjectNull:
                return {};
            case RecordType::MemberReference:
                return Reference(m_In.Int32());
            case RecordType::BinaryObjectString:
                if (shape.type != BinaryType::String)
                {
                    Fail("a text where the member holds none");
                }
                // A nested text becomes a reference to its own id, so the builder treats nested
                // and referenced objects alike.
                return Reference(ObjectRecord(type, depth + 1));
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
                if (shape.type != BinaryType::SystemClass)
                {
                    Fail("a nested record where the member holds none");
                }
                return Reference(ObjectRecord(type, depth + 1));
            default:
                Fail("an unexpected member record of type " + std::to_string(type));
            }
        }
    }

    static Value Reference(int32_t id)
    {
        if (id == 0)
        {
            Fail("a reference to object 0");
        }
        return {Value::Kind::Reference, 0, id};
    }

    int32_t BinaryArray(int depth)
    {
        const int32_t id = NewObjectId();
        Node node;
        node.kind = Node::Kind::ReferenceArray;
        const uint8_t arrayType = m_In.Byte();
        if (arrayType > static_cast<uint8_t>(BinaryArrayType::Jagged) || m_In.Int32() != 1)
        {
            Fail("an unsupported array kind or rank");
        }
        node.arrayType = static_cast<BinaryArrayType>(arrayType);
        const size_t length = Length();
        node.element = ReadShapeInfo(static_cast<BinaryType>(m_In.Byte()));
        // Jagged must go with number arrays as elements, and Single with the other kinds; a
        // mismatch either way fails. Plain numbers are refused here, because they come as
        // ArraySinglePrimitive.
        const bool jagged = node.element.type == BinaryType::PrimitiveArray;
        if (node.element.type == BinaryType::Primitive ||
            jagged != (node.arrayType == BinaryArrayType::Jagged))
        {
            Fail("an unsupported array element type");
        }
        Elements(node, length, depth);
        Add(id, std::move(node));
        return id;
    }

    // Not compared with the bytes left, since a run of nulls can be longer than its record;
    // Elements applies the limit.
    size_t Length()
    {
        const int32_t length = m_In.Int32();
        if (length < 0)
        {
            Fail("a negative array length");
        }
        return static_cast<size_t>(length);
    }

    void Elements(Node& node, size_t length, int depth)
    {
        // Null runs let few bytes stand for many elements, so all arrays share one budget.
        if (length > m_ElementBudget)
        {
            Fail("the arrays hold more elements than the block has bytes");
        }
        // Never given back, so the arrays of a block add up: with 200 bytes, an array of 150
        // elements leaves 50, and a second one of 60 fails.
        m_ElementBudget -= length;
        node.values.reserve(length);
        while (node.values.size() < length)
        {
            const uint8_t type = m_In.Byte();
            size_t nulls = 0;
            switch (static_cast<RecordType>(type))
            {
            case RecordType::BinaryLibrary:
                Library();
                continue;
            case RecordType::ObjectNull:
                nulls = 1;
                break;
            case RecordType::ObjectNullMultiple256:
                nulls = m_In.Byte();
                break;
            case RecordType::ObjectNullMultiple:
                nulls = static_cast<size_t>(std::max(m_In.Int32(), 0));
                break;
            case RecordType::MemberReference:
                node.values.push_back(Reference(m_In.Int32()));
                continue;
            case RecordType::BinaryObjectString:
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
            {
                const bool text = type == static_cast<uint8_t>(RecordType::BinaryObjectString);
                // Texts belong only in text arrays and classes only in the others. Arrays of
                // number arrays take neither: their elements come as references or nulls.
                if (text != (node.element.type == BinaryType::String) ||
                    node.element.type == BinaryType::PrimitiveArray)
                {
                    Fail("an array element of another type");
                }
                node.values.push_back(Reference(ObjectRecord(type, depth + 1)));
                continue;
            }
            default:
                Fail("an unexpected array element record of type " + std::to_string(type));
            }
            // An empty run is refused along with an overlong one. With 7 of 10 elements read, a
            // run of 3 fits and one of 4 fails.
            if (nulls == 0 || nulls > length - node.values.size())
            {
                Fail("a run of nulls beyond the array's end");
            }
            node.values.resize(node.values.size() + nulls);
        }
    }

    Cursor m_In;
    // Starts at the block's size in bytes and only shrinks; shared by the arrays that Elements
    // fills.
    size_t m_ElementBudget;
    std::unordered_set<int32_t> m_Ids;
    std::unordered_map<int32_t, Node> m_Nodes;
    // Keyed by the id of the object that introduced the class. Node::info points at the held
    // objects, so entries must stay for as long as the nodes are used.
    std::unordered_map<int32_t, std::unique_ptr<ClassInfo>> m_Classes;
    std::unordered_map<int32_t, std::string> m_Libraries;
};

// Second pass: the nodes into boxed values of registered types, shape by shape.
class GraphBuilder
{
public:
    explicit GraphBuilder(const GraphParser& graph) : m_Graph(graph) {}

    // Only here does the block itself choose the type of the result; below the root, the
    // registered type says what each member has to be.
    Boxed Root(int32_t id)
    {
        const Node& node = m_Graph.At(id);
        switch (node.kind)
        {
        case Node::Kind::Class:
            return ClassObject(node, ResolveClass(*node.info), 0);
        case Node::Kind::String:
            return Boxed(node.text);
        case Node::Kind::PrimitiveArray:
            return Reference(id, TypeRegistry::Instance().ArrayOf(*PrimitiveTypeInfo(node.primitive)), 0);
        case Node::Kind::ReferenceArray:
            break;
        }
        Fail("an array of this kind cannot stand on its own");
    }

private:
    // Finds the registered type by name, then makes sure the block means the same assembly,
    // comparing simple names only.
    const TypeInfo& ResolveClass(const ClassInfo& info) const
    {
        const TypeInfo* type = TypeRegistry::Instance().Find(info.name);
        if (type == nullptr)
        {
            Fail("the type " + info.name + " is not known");
        }
        const std::string_view assembly = info.libraryId == 0
                                              ? std::string_view("mscorlib")
                                              : std::string_view(m_Graph.LibraryName(info.libraryId));
        if (Platform::Runtime::AssemblySimpleName(assembly) !=
            Platform::Runtime::AssemblySimpleName(type->Assembly()))
        {
            Fail("the type " + info.name + " is not in " + std::string(assembly));
        }
        return *type;
    }

    // Picks the reader by the registered type. Lists and dictionaries pass only with leaf elements
    // or values, so containers do not nest in one another.
    Boxed ClassObject(const Node& node, const TypeInfo& type, int depth)
    {
        if (type.IsRecord())
        {
            return RecordObject(node, type, depth);
        }
        if (type.IsList() && IsLeaf(*type.ElementType()))
        {
            return ListObject(node, type, depth);
        }
        if (type.IsDictionary() && type.KeyType()->IsString() && IsLeaf(*type.ValueType()))
        {
            return DictionaryObject(node, type, depth);
        }
        Fail("the type " + type.FullName() + " has no object byte form");
    }

    // The node's members by name, each checked against the shape that the type gives it.
    // Members listed in `optional` may be missing.
    std::vector<const Value*> Members(const Node& node, const std::vector<MemberInfo>& expected,
                                      size_t optional = 0) const
    {
        const auto& members = node.info->members;
        if (members.size() > expected.size() || members.size() + optional < expected.size())
        {
            Fail("the record " + node.info->name + " has another set of members");
        }
        std::vector<const Value*> values(expected.size(), nullptr);
        size_t found = 0;
        // The block may list its members in another order; the result follows `expected`, so
        // callers can use fixed positions.
        for (size_t i = 0; i < expected.size(); ++i)
        {
            for (size_t j = 0; j < members.size(); ++j)
            {
                if (members[j].name != expected[i].name)
                {
                    continue;
                }
                const Shape& a = members[j].shape;
                const Shape& b = expected[i].shape;
                if (values[i] != nullptr || a.type != b.type || a.primitive != b.primitive ||
                    (a.type == BinaryType::SystemClass && !SameClassName(a.className, b.className)))
                {
                    Fail("the member " + expected[i].name + " of " + node.info->name + " has another type");
                }
                values[i] = &node.values[j];
                ++found;
            }
            // Only the last `optional` entries may be absent. With four expected and one optional,
            // index 2 gives 3 < 4 and fails, while index 3 gives 4 < 4 and passes as a null
            // pointer.
            if (values[i] == nullptr && i + optional < expected.size())
            {
                Fail("the member " + expected[i].name + " of " + node.info->name + " is missing");
            }
        }
        // Catches what the size test lets through: three known members plus one unknown make four,
        // but only three were found.
        if (found != members.size())
        {
            Fail("the record " + node.info->name + " has unknown members");
        }
        return values;
    }

    // Derives the expected members from the type's own fields, so a block with a missing, extra or
    // retyped field fails instead of loading in part. `fields`, `expected` and `values` share one
    // index.
    Boxed RecordObject(const Node& node, const TypeInfo& type, int depth)
    {
        const std::vector<RecordMember> fields = RecordMembers(type);
        std::vector<MemberInfo> expected;
        for (const RecordMember& field : fields)
        {
            expected.push_back({field.name, LeafShape(field.field->FieldType())});
        }
        const std::vector<const Value*> values = Members(node, expected);
        Boxed record = type.CreateInstance();
        for (size_t i = 0; i < fields.size(); ++i)
        {
            fields[i].field->SetValue(record, Leaf(*values[i], fields[i].field->FieldType(), depth));
        }
        return record;
    }

    // The runtime stores a list as its backing array plus a count, so `_items` can be longer than
    // `_size`. Only the first `_size` entries belong to the list: eight items with a size of 5
    // give five.
    Boxed ListObject(const Node& node, const TypeInfo& type, int depth)
    {
        const TypeInfo& element = *type.ElementType();
        const std::vector<MemberInfo> expected = {
            {"_items", ItemsShape(element)},
            {"_size", {BinaryType::Primitive, PrimitiveType::Int32, {}}},
            {"_version", {BinaryType::Primitive, PrimitiveType::Int32, {}}}};
        const std::vector<const Value*> values = Members(node, expected);
        const int32_t size = static_cast<int32_t>(values[1]->bits);
        if (values[0]->kind != Value::Kind::Reference || size < 0)
        {
            Fail("a list without items or with a negative size");
        }
        const Node& items = Referenced(*values[0], depth);
        std::vector<Boxed> list;
        // Numbers sit packed in one array node, while texts and number arrays come as an array of
        // references.
        if (ItemsShape(element).type == BinaryType::PrimitiveArray)
        {
            const std::vector<Boxed> numbers = Numbers(items, element);
            if (numbers.size() < static_cast<size_t>(size))
            {
                Fail("a list larger than its items");
            }
            list.assign(numbers.begin(), numbers.begin() + size);
        }
        else
        {
            const Shape itemShape = LeafShape(element);
            const bool strings = itemShape.type == BinaryType::String;
            if (items.kind == Node::Kind::ReferenceArray && items.values.size() < static_cast<size_t>(size))
            {
                Fail("a list larger than its items");
            }
            // Besides the element type, the number kind has to agree, so a list of Int32 arrays
            // does not take Single arrays.
            if (items.kind != Node::Kind::ReferenceArray ||
                (strings ? items.element.type != BinaryType::String
                         : items.element.type != BinaryType::PrimitiveArray ||
                               items.element.primitive != itemShape.primitive))
            {
                Fail("list items of another type");
            }
            list.reserve(static_cast<size_t>(size));
            for (int32_t i = 0; i < size; ++i)
            {
                list.push_back(Leaf(items.values[static_cast<size_t>(i)], element, depth));
            }
        }
        return Boxed::List(std::make_shared<BoxedList>(type, std::move(list)));
    }

    // Checks the members and the comparer, then adds the pairs in stored order. The hash size only
    // has to agree with whether pairs are present, and the version is not used.
    Boxed DictionaryObject(const Node& node, const TypeInfo& type, int depth)
    {
        const std::string pairName = PairName(type);
        const std::vector<MemberInfo> expected = {
            {"Version", {BinaryType::Primitive, PrimitiveType::Int32, {}}},
            {"Comparer", {BinaryType::SystemClass, {}, ComparerName(*type.KeyType())}},
            {"HashSize", {BinaryType::Primitive, PrimitiveType::Int32, {}}},
            {"KeyValuePairs", {BinaryType::SystemClass, {}, pairName + "[]"}}};
        // The pairs are the last entry because only trailing members can be optional.
        const std::vector<const Value*> values = Members(node, expected, 1);
        if (values[1]->kind != Value::Kind::Reference)
        {
            Fail("a dictionary without its comparer");
        }
        const Node& comparer = Referenced(*values[1], depth);
        // The comparer must be a memberless object of the class that fits the key type. It is
        // checked and then dropped; nothing of it goes into the new dictionary.
        if (comparer.kind != Node::Kind::Class || !comparer.info->members.empty() ||
            !SameClassName(comparer.info->name, expected[1].shape.className))
        {
            Fail("a dictionary with another comparer");
        }
        auto dictionary = BoxedDictionary::Create(type);
        const int32_t hashSize = static_cast<int32_t>(values[2]->bits);
        if (values[3] == nullptr)
        {
            // The runtime leaves the pairs out only while the dictionary never held an entry.
            if (hashSize != 0)
            {
                Fail("a dictionary without its pairs");
            }
            return Boxed::Dictionary(dictionary);
        }
        if (values[3]->kind != Value::Kind::Reference || hashSize <= 0)
        {
            Fail("a dictionary with null pairs or a bad hash size");
        }
        const Node& pairs = Referenced(*values[3], depth);
        if (pairs.kind != Node::Kind::ReferenceArray || pairs.arrayType != BinaryArrayType::Single ||
            pairs.element.type != BinaryType::SystemClass ||
            !SameClassName(pairs.element.className, pairName))
        {
            Fail("dictionary pairs of another type");
        }
        const std::vector<MemberInfo> pairMembers = {{"key", LeafShape(*type.KeyType())},
                                                     {"value", LeafShape(*type.ValueType())}};
        // Sized by the parsed pairs, whose number the element budget has limited, not by the hash
        // size in the block.
        dictionary->Reserve(pairs.values.size());
        for (const Value& entry : pairs.values)
        {
            if (entry.kind != Value::Kind::Reference)
            {
                Fail("a null dictionary pair");
            }
            const Node& pair = Referenced(entry, depth);
            if (pair.kind != Node::Kind::Class || !SameClassName(pair.info->name, pairName))
            {
                Fail("a dictionary pair of another type");
            }
            const std::vector<const Value*> parts = Members(pair, pairMembers);
            Boxed key = Leaf(*parts[0], *type.KeyType(), depth + 1);
            if (key.IsNull())
            {
                Fail("a dictionary key is null");
            }
            if (dictionary->ContainsKey(key))
            {
                Fail("a dictionary key given twice");
            }
            dictionary->Add(std::move(key), Leaf(*parts[1], *type.ValueType(), depth + 1));
        }
        return Boxed::Dictionary(dictionary);
    }

    const Node& Referenced(const Value& value, int depth) const
    {
        if (depth >= kMaxDepth)
        {
            Fail("the graph nests too deeply");
        }
        return m_Graph.At(value.id);
    }

    // A value of a leaf type: an inline number, or a text or number array by reference.
    Boxed Leaf(const Value& value, const TypeInfo& type, int depth)
    {
        if (auto primitive = PrimitiveOf(type))
        {
            // Numbers have no null form, so a null or a reference is an error here, unlike for the
            // texts and arrays below.
            if (value.kind != Value::Kind::Primitive)
            {
                Fail("a number member without its value");
            }
            return Number(*primitive, value.bits);
        }
        if (value.kind == Value::Kind::Null)
        {
            return Boxed();
        }
        if (value.kind != Value::Kind::Reference)
        {
            Fail("an inline number where a reference belongs");
        }
        return Reference(value.id, type, depth + 1);
    }

    // A referenced text or number array, built once per id so shared references stay shared.
    Boxed Reference(int32_t id, const TypeInfo& type, int depth)
    {
        const auto built = m_Built.find(id);
        if (built != m_Built.end())
        {
            // Types are compared by address, so the registry has to hand out the same object for
            // the same type. Without the test, an array cached for one member could end up in a
            // member of another type.
            if (built->second.Type() != &type)
            {
                Fail("an object referenced as two types");
            }
            return built->second;
        }
        const Node& node = Referenced(Value{Value::Kind::Reference, 0, id}, depth);
        Boxed result;
        if (type.IsString() && node.kind == Node::Kind::String)
        {
            result = Boxed(node.text);
        }
        else if (type.IsArray() && node.kind == Node::Kind::PrimitiveArray)
        {
            if (PrimitiveOf(*type.ElementType()) != node.primitive)
            {
                Fail("a number array of another type");
            }
            if (node.primitive == PrimitiveType::Byte)
            {
                result = Boxed::Bytes(std::vector<uint8_t>(node.data.begin(), node.data.end()));
            }
            else
            {
                result = Boxed::List(std::make_shared<BoxedList>(type, Numbers(node, *type.ElementType())));
            }
        }
        else
        {
            Fail("object " + std::to_string(id) + " is not a " + type.FullName());
        }
        // Cached only after the checks have passed; later references to the id get this same
        // value.
        m_Built.emplace(id, result);
        return result;
    }

    // Boxes each number of an array node. ListObject passes whatever `_items` points to, so the
    // node's kind is checked here and not only in Reference.
    static std::vector<Boxed> Numbers(const Node& node, const TypeInfo& element)
    {
        const auto primitive = PrimitiveOf(element);
        if (node.kind != Node::Kind::PrimitiveArray || primitive != node.primitive)
        {
            Fail("a number array of another type");
        }
        const size_t width = PrimitiveSize(*primitive);
        std::vector<Boxed> numbers;
        numbers.reserve(node.data.size() / width);
        // The parser took a whole multiple of the width, so nothing is left over: 12 bytes of
        // Int32 give three numbers.
        for (Cursor in(node.data); in.Remaining() >= width;)
        {
            numbers.push_back(Number(*primitive, in.Unsigned(width)));
        }
        return numbers;
    }

    // Reinterprets the zero-extended bits by kind. The narrowing casts bring the sign back: FE FF
    // read as Int16 is 65534 in `bits` and becomes -2.
    static Boxed Number(PrimitiveType primitive, uint64_t bits)
    {
        switch (primitive)
        {
        case PrimitiveType::Boolean:
            return Boxed(bits != 0);
        case PrimitiveType::Byte:
            return Boxed(static_cast<uint8_t>(bits));
        case PrimitiveType::SByte:
            return Boxed(static_cast<int8_t>(bits));
        case PrimitiveType::Int16:
            return Boxed(static_cast<int16_t>(bits));
        case PrimitiveType::UInt16:
            return Boxed(static_cast<uint16_t>(bits));
        case PrimitiveType::Int32:
            return Boxed(static_cast<int32_t>(bits));
        case PrimitiveType::UInt32:
            return Boxed(static_cast<uint32_t>(bits));
        case PrimitiveType::Int64:
            return Boxed(static_cast<int64_t>(bits));
        case PrimitiveType::UInt64:
            return Boxed(bits);
        case PrimitiveType::Single:
            return Boxed(std::bit_cast<float>(static_cast<uint32_t>(bits)));
        case PrimitiveType::Double:
            return Boxed(std::bit_cast<double>(bits));
        default:
            Fail("an unsupported primitive type");
        }
    }

    const GraphParser& m_Graph;
    // Holds texts and number arrays by object id; records, lists and dictionaries are not kept
    // here.
    std::unordered_map<int32_t, Boxed> m_Built;
};

} // namespace

// The whole block is parsed before the first value is built, so a broken record late in the block
// fails before any object is created. A FormatError from either pass goes on to the caller.
Boxed ObjectBytesReader::Read(std::span<const uint8_t> bytes)
{
    GraphParser graph(bytes);
    const int32_t root = graph.Parse();
    return GraphBuilder(graph).Root(root);
}

} // namespace CorvaFramework
