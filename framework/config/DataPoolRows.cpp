#include "framework/config/DataPoolRows.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "framework/base/TypeName.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/text/LogText.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;

namespace
{
// Hands on each of `count` rows that `read` (given the row's index) answers; missing rows were logged.
template <class Read> void HandOn(int32_t count, const RowSink& sink, Read read)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (DataRow row = read(i))
        {
            sink(std::move(row));
        }
    }
}

// As the hub reads a presence line: only a text that reads as false means no row.
bool AnnouncesRow(const std::string& line)
{
    bool present = false;
    return !Platform::Runtime::TryParse(line, present) || present;
}
} // namespace

DataPoolRows::DataPoolRows(const IDataPool& pool, const TypeInfo& rowType, RowMaker make)
    : m_Pool(pool), m_RowType(rowType), m_RealType(pool.RealType()),
      m_Make(m_RealType.empty() ? make : RowMaker{})
{
}

void DataPoolRows::Expect(size_t rows) const
{
    m_Expected = rows;
}

DataRow DataPoolRows::NewRow() const
{
    if (m_Next == m_Size)
    {
        // Past the expected rows, blocks double from a few rows. A block stays below the allocator's
        // mapping threshold, so a reload takes the memory the rows before it left instead of faulting
        // in fresh pages.
        constexpr size_t kFewest = 8;
        constexpr size_t kBlockBytes = 64 * 1024;
        const size_t most = std::max(kFewest, kBlockBytes / m_Make.rowSize);
        const size_t wanted = m_Expected > 0 ? m_Expected : std::max(kFewest, m_Size * 2);
        m_Size = std::min(wanted, most);
        m_Expected = wanted - m_Size;
        m_Next = 0;
        m_Block = m_Make.make(m_Size);
    }
    ++m_Next;
    return DataRow(m_Block, m_Make.next(m_Block.get()));
}

template <class Read> DataRow DataPoolRows::ReadOwn(Read read, bool endOfInputRaises) const
{
    try
    {
        return read();
    }
    catch (const std::exception& e)
    {
        if (endOfInputRaises && dynamic_cast<const EndOfStreamError*>(&e) != nullptr)
        {
            throw;
        }
        // Bounded: a file can hold any number of bad rows.
        static ReceivedValueLine s_rowFailed;
        s_rowFailed.Error("{0} : {1}", m_RowType.Name(), LogSafeText(e.what()));
        return nullptr;
    }
}

void DataPoolRows::LogItemError() const
{
    static ReceivedValueLine s_itemError;
    s_itemError.Error("{0} load item error. {1}", m_Pool.ClassName(), m_Pool.DataVersion());
}

// ---- Boxing -----------------------------------------------------------------------------------------

DataRow DataPoolRows::RowOf(const Boxed& boxed) const
{
    return std::static_pointer_cast<IData>(
        Platform::Runtime::Detail::UpcastShared(boxed, DataRowInterface()));
}

// A stored type name may name any registered row; only the pool's own row type (or one derived from it)
// is a row of this pool.
DataRow DataPoolRows::Checked(const Boxed& boxed) const
{
    if (boxed.IsNull() || (boxed.Type() != &m_RowType && !boxed.Type()->IsAssignableTo(m_RowType)))
    {
        return nullptr;
    }
    return RowOf(boxed);
}

Boxed DataPoolRows::Box(const DataRow& row) const
{
    if (!row)
    {
        return Boxed();
    }
    const IData& object = *row;
    const TypeInfo* type = Platform::Runtime::TypeRegistry::Instance().Find(typeid(object));
    if (type == nullptr)
    {
        throw std::logic_error("the row type " + FullTypeName(typeid(object)) + " is not registered");
    }
    return Boxed::Object(*type, std::shared_ptr<void>(row, dynamic_cast<void*>(row.get())));
}

// ---- XML ----------------------------------------------------------------------------------------------

DataRow DataPoolRows::FromXml(pugi::xml_node element) const
{
    if (m_Make.make != nullptr)
    {
        DataRow row = NewRow();
        row->FromXml(element);
        return row;
    }
    const Boxed boxed = DataSerializeUtil::FromXml(m_RowType, element, m_RealType);
    DataRow row = Checked(boxed);
    if (!row)
    {
        throw std::invalid_argument("the element holds no " + m_RowType.FullName());
    }
    return row;
}

void DataPoolRows::ToXml(const DataRow& row, pugi::xml_node parent, std::string_view itemName) const
{
    pugi::xml_node element = parent.append_child(std::string(itemName).c_str());
    if (m_Make.make != nullptr)
    {
        if (row)
        {
            row->ToXml(element);
        }
        return;
    }
    DataSerializeUtil::ToXml(Box(row), element, m_RealType);
}

std::string DataPoolRows::ElementText(pugi::xml_node element)
{
    std::ostringstream text;
    element.print(text, "", pugi::format_raw);
    return text.str();
}

std::string DataPoolRows::RowText(const DataRow& row)
{
    return row ? row->ToString() : std::string();
}

// ---- Binary -------------------------------------------------------------------------------------------

void DataPoolRows::WriteItem(BinaryWriter& writer, const DataRow& row) const
{
    if (m_Make.make == nullptr)
    {
        DataSerializeUtil::ToBinary(Box(row), writer, m_RealType);
        return;
    }
    writer.WriteByte(row ? 1 : 0);
    if (row)
    {
        row->ToBinary(writer);
    }
}

DataRow DataPoolRows::ReadItem(BinaryReader& reader, bool endOfInputRaises) const
{
    if (m_Make.make == nullptr)
    {
        const bool announced = reader.Remaining() > 0 && *reader.At() != 0;
        DataRow row = Checked(DataSerializeUtil::FromBinary(m_RowType, reader, m_RealType));
        if (!row && announced && endOfInputRaises && reader.Remaining() == 0)
        {
            throw EndOfStreamError("the last row runs past the end of the stream");
        }
        return row;
    }
    return ReadOwn(
        [&]() -> DataRow
        {
            if (reader.ReadByte() == 0)
            {
                return nullptr;
            }
            DataRow row = NewRow();
            row->FromBinary(reader);
            return row;
        },
        endOfInputRaises);
}

void DataPoolRows::WriteRecord(BinaryWriter& writer, const DataRow& row) const
{
    if (m_Pool.DataVersion() <= 0)
    {
        WriteItem(writer, row);
        return;
    }
    // The record's length is what the row serialises to on its own.
    BinaryWriter record;
    WriteItem(record, row);
    writer.WriteInt64(static_cast<int64_t>(record.Bytes().size()));
    writer.WriteBytes(record.Bytes());
}

DataRow DataPoolRows::ReadRecord(BinaryReader& reader, int32_t index) const
{
    DataRow row;
    if (m_Pool.DataVersion() > 0)
    {
        const int64_t length = reader.ReadInt64();
        const size_t start = reader.Position();
        if (length < 0 || static_cast<uint64_t>(length) > reader.Remaining())
        {
            throw EndOfStreamError(Platform::Runtime::Format(
                "row length {0} at byte {1} exceeds the {2} bytes left", length, static_cast<uint64_t>(start),
                static_cast<uint64_t>(reader.Remaining())));
        }
        BinaryReader record(reader.ReadBytes(static_cast<size_t>(length)));
        // The record's end is not the body's: a row that reads past it is a bad row.
        row = ReadItem(record, false);
        const int64_t jump = length - static_cast<int64_t>(record.Position());
        if (jump > 0)
        {
            CDebug::Log(
                "{0} : old client read new file. jump len = {1}! count = {2} , len={3}  len2={4} len1={5}",
                m_Pool.ClassName(), jump, index, length, static_cast<uint64_t>(start + record.Position()),
                static_cast<uint64_t>(start));
        }
    }
    else
    {
        if (reader.Remaining() == 0)
        {
            throw EndOfStreamError("Unable to read beyond the end of the stream.");
        }
        // Without lengths a row that runs out of bytes is the body cut short.
        row = ReadItem(reader, true);
    }
    if (!row)
    {
        LogItemError();
    }
    return row;
}

// ---- Expanded binary ------------------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> DataPoolRows::ToBlock(const DataRow& row) const
{
    std::optional<std::vector<uint8_t>> block;
    if (m_Make.make != nullptr)
    {
        if (!row)
        {
            return std::vector<uint8_t>{0}; // the hub's form of no row
        }
        // As the hub does: a row that cannot be serialised is logged and leaves its entry empty.
        try
        {
            BinaryExData columns;
            row->ToBinaryEx(columns);
            return BinaryExDataToBytes(columns);
        }
        catch (const std::exception& e)
        {
            // The row's values come from table files: one bounded line without a stack.
            static ReceivedValueLine s_unwritable;
            s_unwritable.Error("{0}", LogSafeText(e.what()));
            return std::nullopt;
        }
    }
    DataSerializeUtil::ToBinaryEx(Box(row), block, m_RealType);
    return block;
}

DataRow DataPoolRows::FromBlock(const std::optional<std::vector<uint8_t>>& block) const
{
    DataRow row =
        m_Make.make != nullptr
            ? ReadOwn(
                  [&]
                  {
                      const BinaryExData columns = BinaryExDataFromBytes(block ? &*block : nullptr);
                      DataRow made = NewRow();
                      made->FromBinaryEx(columns);
                      return made;
                  })
            : Checked(DataSerializeUtil::FromBinaryEx(m_RowType, block ? &*block : nullptr, m_RealType));
    if (!row)
    {
        LogItemError();
    }
    return row;
}

std::vector<uint8_t> DataPoolRows::CountBlock(int32_t count)
{
    BinaryWriter writer;
    writer.WriteInt32(count);
    return writer.TakeBytes();
}

const std::optional<std::vector<uint8_t>>& DataPoolRows::EntryAt(const ByteBlockList& entries, size_t index)
{
    if (index >= entries.size())
    {
        throw std::out_of_range(Platform::Runtime::Format("entry {0} is past the {1} entries",
                                                          static_cast<uint64_t>(index),
                                                          static_cast<uint64_t>(entries.size())));
    }
    return entries[index];
}

int32_t DataPoolRows::CountAt(const ByteBlockList& entries, size_t index)
{
    const auto& entry = EntryAt(entries, index);
    if (!entry)
    {
        throw std::invalid_argument(
            Platform::Runtime::Format("entry {0} holds no count", static_cast<uint64_t>(index)));
    }
    BinaryReader reader(*entry);
    return reader.ReadInt32();
}

// ---- Text -------------------------------------------------------------------------------------------------

void DataPoolRows::WriteLines(std::vector<std::string>& lines, const DataRow& row) const
{
    if (m_Make.make == nullptr)
    {
        DataSerializeUtil::ToStringData(Box(row), lines, m_RealType);
        return;
    }
    lines.emplace_back(row ? "true" : "false");
    if (row)
    {
        lines.push_back(row->ToString());
    }
}

DataRow DataPoolRows::ReadLines(const std::vector<std::string>& lines, size_t& index) const
{
    if (index >= lines.size())
    {
        throw std::out_of_range(Platform::Runtime::Format("line {0} is past the {1} lines",
                                                          static_cast<uint64_t>(index),
                                                          static_cast<uint64_t>(lines.size())));
    }
    // An announced row takes its line (after the type name's, where the pool records one); lines that end
    // before it are the body cut short, not a row that cannot be read.
    const size_t needed = AnnouncesRow(lines[index]) ? (m_RealType.empty() ? 2 : 3) : 1;
    if (lines.size() - index < needed)
    {
        throw std::out_of_range(Platform::Runtime::Format("the row at line {0} runs past the {1} lines",
                                                          static_cast<uint64_t>(index),
                                                          static_cast<uint64_t>(lines.size())));
    }
    DataRow row;
    if (m_Make.make != nullptr)
    {
        // As the hub's string data: the presence line, then the row's line; after an error the index
        // stands at the line that failed.
        row = ReadOwn(
            [&]() -> DataRow
            {
                bool present = false;
                present = !Platform::Runtime::TryParse(lines[index], present) || present;
                ++index;
                if (!present)
                {
                    return nullptr;
                }
                if (index >= lines.size())
                {
                    throw std::out_of_range(Platform::Runtime::Format(
                        "item {0} is outside the {1} items", static_cast<uint64_t>(index),
                        static_cast<uint64_t>(lines.size())));
                }
                DataRow made = NewRow();
                made->FromString(lines[index]);
                ++index;
                return made;
            });
    }
    else
    {
        auto at = static_cast<int32_t>(index); // texts are capped far below 2^31 lines
        row = Checked(DataSerializeUtil::FromStringData(m_RowType, lines, at, m_RealType));
        index = static_cast<size_t>(at);
    }
    if (!row)
    {
        LogItemError();
    }
    return row;
}

int32_t DataPoolRows::ParseCount(const std::vector<std::string>& lines, size_t& index)
{
    if (index >= lines.size())
    {
        throw std::out_of_range(Platform::Runtime::Format("line {0} is past the {1} lines",
                                                          static_cast<uint64_t>(index),
                                                          static_cast<uint64_t>(lines.size())));
    }
    const int32_t count = Platform::Runtime::Parse<int32_t>(lines[index]);
    ++index;
    return count;
}

// ---- Loads --------------------------------------------------------------------------------------------

void DataPoolRows::CheckCount(int64_t count)
{
    if (count < 0)
    {
        throw std::out_of_range(Platform::Runtime::Format("row count {0} is negative", count));
    }
}

int32_t DataPoolRows::Declare(IDataPool::BodyRead& body, int32_t count)
{
    CheckCount(count);
    body.declared += count;
    return count;
}

std::string DataPoolRows::Describe(const std::exception& error)
{
    return FullTypeName(typeid(error)) + ": " + error.what();
}

IDataPool::BodyRead
DataPoolRows::ReadBody(const std::function<void(IDataPool::BodyRead&, const RowSink&)>& body) const
{
    IDataPool::BodyRead read;
    const RowSink keep(read.rows);
    try
    {
        body(read, keep);
    }
    catch (const std::exception& error)
    {
        read.error = Describe(error);
        CDebug::LogError("{0} : {1}", m_Pool.ClassName(), LogSafeText(*read.error)); // may quote the file
    }
    return read;
}

void DataPoolRows::ReadXmlItems(std::span<const pugi::xml_node> items, IDataPool::BodyRead& body,
                                const RowSink& sink, const XmlItemFailed& failed) const
{
    body.declared = static_cast<int64_t>(items.size());
    Expect(items.size());
    sink.Expect(items.size());
    for (const pugi::xml_node item : items)
    {
        try
        {
            sink(FromXml(item));
        }
        catch (const std::exception& e)
        {
            failed(item, e);
        }
    }
}

void DataPoolRows::ReadRecords(BinaryReader& reader, int32_t count, const RowSink& sink) const
{
    // A row that is there takes its length when records carry one, its presence byte and its columns.
    const size_t smallest = (m_Pool.DataVersion() > 0 ? 8 : 0) + 1 + m_Make.binaryWidth;
    const size_t expected = std::min(static_cast<size_t>(std::max(count, 0)), reader.Remaining() / smallest);
    Expect(expected);
    sink.Expect(expected);
    HandOn(count, sink, [&](int32_t i) { return ReadRecord(reader, i); });
}

void DataPoolRows::ReadBlocks(const ByteBlockList& entries, size_t& next, int32_t count,
                              const RowSink& sink) const
{
    const size_t expected =
        std::min(static_cast<size_t>(std::max(count, 0)), entries.size() - std::min(next, entries.size()));
    Expect(expected);
    sink.Expect(expected);
    HandOn(count, sink, [&](int32_t) { return FromBlock(EntryAt(entries, next++)); });
}

void DataPoolRows::ReadLineRows(const std::vector<std::string>& lines, size_t& index, int32_t count,
                                const RowSink& sink) const
{
    // A row that is there takes two lines.
    const size_t expected =
        std::min(static_cast<size_t>(std::max(count, 0)), (lines.size() - std::min(index, lines.size())) / 2);
    Expect(expected);
    sink.Expect(expected);
    HandOn(count, sink, [&](int32_t) { return ReadLines(lines, index); });
}

} // namespace CorvaFramework
