#pragma once
// What the pool kinds share below their containers: one row between memory and its place in each file
// form, and the messages of their row loops. Rows are held as shared IData objects of the pool's
// registered row type (or a registered type derived from it).
//
// Given a row maker (the typed fronts give one), a row is made by it and reads and writes itself through
// its own IData operations, with the hub's frames (presence byte, presence line, packed column map)
// applied here: no boxing on the load path. Without one, or for a pool that records type names, the
// serialisation hub does the same through the type registry.
//
// Row records of the binary form are [length, when the data version is above 0][presence byte][type
// name, when the pool records one][columns]. A record is read through a reader bounded by its stored
// length: a row that reads past it is rejected ("load item error") and reading resumes at the record's
// stored end, so one bad row never misaligns the rows after it; a length beyond the bytes that remain
// stops the load. Every loop is bounded by its input: each record or line read consumes input, and a
// loop that finds none left stops with an error instead of reading nothing again and again. Rows that
// run past the input (lines that end before an announced row's, a body without lengths that ends inside
// a row) stop the load the same way, so a body cut short is an error and never looks like a bad row.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/config/IDataPool.h"
#include "framework/serialization/IData.h"
#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

// Where a row loop hands each row it read: the list of the body read, in file order.
class RowSink
{
public:
    explicit RowSink(std::vector<DataRow>& rows) : m_Rows(rows) {}
    void operator()(DataRow row) const { m_Rows.push_back(std::move(row)); }
    // Room for the rows a loop is about to hand on, growing geometrically so that many small groups do
    // not copy the list again and again. Capped, as a count is only what the file claims: rows beyond
    // the cap are made room for as they arrive.
    void Expect(size_t rows) const
    {
        constexpr size_t kMostAhead = 64 * 1024;
        const size_t wanted = m_Rows.size() + std::min(rows, kMostAhead);
        if (wanted > m_Rows.capacity())
            m_Rows.reserve(std::max(wanted, 2 * m_Rows.capacity()));
    }

private:
    std::vector<DataRow>& m_Rows;
};

// Makes the empty rows of the pool's row type in blocks with room for `count` rows: every row handle
// shares the block, which lives while any of its rows is held (a row kept across a reload stays valid,
// and keeps its load's block). A row is built only when it is asked for, just before it is read, so its
// memory is written while it is in cache rather than in a pass over the whole block first.
struct RowMaker
{
    // A block with room for `count` rows, none built yet; then the next row of it built empty (rows are
    // asked for in index order, never past the room).
    std::shared_ptr<void> (*make)(size_t count) = nullptr;
    IData* (*next)(void* block) = nullptr;
    // The fewest bytes a row's columns take in the binary form (generated rows declare it), which bounds
    // the rows a count may ask for before any is made.
    size_t binaryWidth = 1;
    size_t rowSize = 1;
};

// Room for rows of V, of which the first `built` are alive.
template <class V> class RowBlock
{
public:
    explicit RowBlock(size_t room) : m_Rows(std::allocator<V>().allocate(room)), m_Room(room) {}
    ~RowBlock()
    {
        std::destroy_n(m_Rows, m_Built);
        std::allocator<V>().deallocate(m_Rows, m_Room);
    }
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    // A row whose members all have initialisers (generated rows say so) is built without being
    // zero-filled first; its constructor writes every member anyway.
    V* BuildNext()
    {
        V* row = m_Rows + m_Built;
        if constexpr (requires { V::EveryMemberInitialised; })
        {
            if constexpr (V::EveryMemberInitialised)
                ::new (static_cast<void*>(row)) V;
            else
                ::new (static_cast<void*>(row)) V();
        }
        else
            ::new (static_cast<void*>(row)) V();
        ++m_Built;
        return row;
    }

private:
    V* const m_Rows;
    const size_t m_Room;
    size_t m_Built = 0;
};

template <class V> constexpr RowMaker RowMakerOf()
{
    size_t width = 1;
    if constexpr (requires { V::BinaryWidth; })
    {
        width = V::BinaryWidth > 0 ? static_cast<size_t>(V::BinaryWidth) : 1;
    }
    return RowMaker{[](size_t count) -> std::shared_ptr<void> { return std::make_shared<RowBlock<V>>(count); },
                    [](void* block) -> IData* { return static_cast<RowBlock<V>*>(block)->BuildNext(); },
                    width, sizeof(V)};
}

class DataPoolRows
{
public:
    DataPoolRows(const IDataPool& pool, const Platform::Runtime::TypeInfo& rowType, RowMaker make = {});

    // The rows a loop is about to read, so that they are made in one block (a hint: more are made as
    // needed). Binary loops bound it by the bytes left first.
    void Expect(size_t rows) const;

    // ---- XML form: errors of the row's own reading reach the caller -----------------------------
    DataRow FromXml(pugi::xml_node element) const;
    // Appends an element named `itemName` to `parent` holding the row.
    void ToXml(const DataRow& row, pugi::xml_node parent, std::string_view itemName) const;
    // The element's complete XML text, for messages.
    static std::string ElementText(pugi::xml_node element);
    // The row's text form ("" for none), for messages.
    static std::string RowText(const DataRow& row);

    // ---- Binary form -------------------------------------------------------------------------
    void WriteRecord(BinaryWriter& writer, const DataRow& row) const;
    // `index` names the record in messages. None (logged) for a record that holds no row; errors of
    // the stream itself reach the caller.
    DataRow ReadRecord(BinaryReader& reader, int32_t index) const;

    // ---- Expanded binary form ----------------------------------------------------------------
    // None (logged) when the row cannot be serialised.
    std::optional<std::vector<uint8_t>> ToBlock(const DataRow& row) const;
    // None (logged) for a block that holds no row.
    DataRow FromBlock(const std::optional<std::vector<uint8_t>>& block) const;
    static std::vector<uint8_t> CountBlock(int32_t count);
    // The count in the first four bytes of entry `index`; raises when there is none.
    static int32_t CountAt(const ByteBlockList& entries, size_t index);
    // Raises when `index` is past the entries.
    static const std::optional<std::vector<uint8_t>>& EntryAt(const ByteBlockList& entries, size_t index);

    // ---- Text form ---------------------------------------------------------------------------
    void WriteLines(std::vector<std::string>& lines, const DataRow& row) const;
    // Reads from `index` and leaves it past the row's lines. None (logged) for no row; raises when no
    // line is left.
    DataRow ReadLines(const std::vector<std::string>& lines, size_t& index) const;
    // The decimal count at `index`, which moves on by one; raises for a missing or unreadable line.
    static int32_t ParseCount(const std::vector<std::string>& lines, size_t& index);

    // ---- Loads -------------------------------------------------------------------------------
    // Raises for a negative row count.
    static void CheckCount(int64_t count);
    // A count of rows that follow: checked, added to the rows the body declares and given back.
    static int32_t Declare(IDataPool::BodyRead& body, int32_t count);
    // The row loop of a load: `body` reads the counts and rows, noting the rows its counts declare and
    // handing each row to the sink, which keeps it in the answer. An error inside it ends the loop, is
    // logged once ("<pool class> : <error type>: <message>") and is the answer's error; the rows handed
    // on before stay in the answer.
    IDataPool::BodyRead ReadBody(const std::function<void(IDataPool::BodyRead&, const RowSink&)>& body) const;
    // "<error type>: <message>".
    static std::string Describe(const std::exception& error);
    // `count` rows of a form, each one that is there handed to `sink`; raise at the end of the input.
    void ReadRecords(BinaryReader& reader, int32_t count, const RowSink& sink) const;
    void ReadBlocks(const ByteBlockList& entries, size_t& next, int32_t count, const RowSink& sink) const;
    void ReadLineRows(const std::vector<std::string>& lines, size_t& index, int32_t count,
                      const RowSink& sink) const;
    // The XML items as rows of the body, each handed to `sink`; an item whose row cannot be read goes to
    // `failed` instead and the others load.
    using XmlItemFailed = std::function<void(pugi::xml_node item, const std::exception& error)>;
    void ReadXmlItems(std::span<const pugi::xml_node> items, IDataPool::BodyRead& body, const RowSink& sink,
                      const XmlItemFailed& failed) const;

private:
    DataRow RowOf(const Platform::Runtime::Boxed& boxed) const;
    DataRow Checked(const Platform::Runtime::Boxed& boxed) const;
    Platform::Runtime::Boxed Box(const DataRow& row) const;
    // The presence byte and the row's columns (the hub's binary frame). `endOfInputRaises`: the reader
    // ends where the body does, so a row that runs out of bytes raises instead of being a bad row.
    void WriteItem(BinaryWriter& writer, const DataRow& row) const;
    DataRow ReadItem(BinaryReader& reader, bool endOfInputRaises) const;
    // The row's own read, its failure logged as the hub logs it; none on failure (the end of the
    // input raises when `endOfInputRaises`).
    template <class Read> DataRow ReadOwn(Read read, bool endOfInputRaises = false) const;
    // "<pool class> load item error. <data version>", bounded per call site.
    void LogItemError() const;
    // The next empty row of the current block, making a new block when it is used up.
    DataRow NewRow() const;

    const IDataPool& m_Pool;
    const Platform::Runtime::TypeInfo& m_RowType;
    const std::string m_RealType;
    // Without a make function the hub makes the rows.
    const RowMaker m_Make;
    // The block rows come from, its rows handed out and its size; the rows expected beyond them.
    mutable std::shared_ptr<void> m_Block;
    mutable size_t m_Next = 0;
    mutable size_t m_Size = 0;
    mutable size_t m_Expected = 0;
};

} // namespace CorvaFramework
