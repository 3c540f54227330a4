/*
 * Loads a table's rows from XML and writes them back, and holds the load steps that decide what
 * becomes of the rows. A file's bytes are decoded to UTF-8 and parsed, the elements at the table's
 * element path are picked out, and the table's own reader turns them into rows. During a file load
 * those rows are staged in the pool and filed only once the reader has ended, so a body that broke
 * off can leave the held rows in place. The staging state belongs to the pool, so two loads of one
 * pool must not overlap.
 */
#include "framework/config/IDataPool.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <typeinfo>

#include "framework/base/TypeName.h"
#include "framework/config/DataPoolRows.h"
#include "framework/config/XmlFile.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/text/Utf16.h"
#include "platform/engine/EngineLog.h"

namespace CorvaFramework
{

namespace
{

// Empty parts are dropped, so "root/content" and "/root//content/" both give root and content. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitItemName(std::string_view itemName)
{
    std::vector<std::string_view> names;
    while (!itemName.empty())
    {
        const auto slash = itemName.find('/');
        const std::string_view name = itemName.substr(0, slash);
        if (!name.empty())
        {
            names.push_back(name);
        }
        itemName.remove_prefix(slash == std::string_view::npos ? itemName.size() : slash + 1);
    }
    return names;
}

// The elements at the path of names below the document, in document order.
std::vector<pugi::xml_node> SelectElements(const pugi::xml_document& document, std::string_view itemName)
{
    // Starts from the document itself and replaces the level with its matching children for each
    // name. For "root/content" the first pass gives the root element and the second all its
    // content children.
    std::vector<pugi::xml_node> level{document};
    for (std::string_view part : SplitItemName(itemName))
    {
        const std::string name(part); // NUL-terminated: each child's name is compared in one pass
        std::vector<pugi::xml_node> next;
        for (pugi::xml_node parent : level)
        {
            for (pugi::xml_node child : parent.children())
            {
                if (child.type() == pugi::node_element && std::strcmp(child.name(), name.c_str()) == 0)
                {
                    next.push_back(child);
                }
            }
        }
        level = std::move(next);
    }
    if (level.size() == 1 && level.front() == document)
    {
        level.clear(); // an empty element path selects nothing
    }
    return level;
}

// The name an XML declaration gives the encoding.
const char* HeaderName(const TextEncoding& encoding)
{
    switch (encoding.GetKind())
    {
    case TextEncoding::Kind::CodePage936:
        return "gb2312";
    case TextEncoding::Kind::Big5:
        return "big5";
    case TextEncoding::Kind::Utf8:
        break;
    }
    return "utf-8";
}

// pugixml may deliver the output in several chunks, so each one is appended.
struct XmlStringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

// Decides how file bytes are decoded, and which encoding ToXml writes and names in the
// declaration.
const TextEncoding& IDataPool::Encoding() const
{
    return TextEncoding::UTF8();
}

// A path from the top of the document: the last name is the row element, the names before it are
// its wrappers.
std::string IDataPool::ItemName() const
{
    return "root/content";
}

std::string IDataPool::RealType() const
{
    return {};
}

PathType IDataPool::CfgPathType() const
{
    return PathType::UnKnown;
}

std::string IDataPool::ClassName() const
{
    std::string name = FullTypeName(typeid(*this));
    // Template arguments are cut off before the last dot is sought, since they may hold dots
    // themselves: "A.B<C.D>" gives "B".
    name = name.substr(0, name.find('<'));
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

LoadResult IDataPool::FromFile(std::string_view path, bool append)
{
    const std::string file(path.empty() ? Path() : std::string(path));
    const auto bytes = ObjectBytes::ReadWholeFile(file);
    if (!bytes)
    {
        // Missing is told apart from a damaged file, and the rows already held are not touched.
        return LoadResult::Missing();
    }
    return FromXmlBytes(*bytes, append);
}

LoadResult IDataPool::FromXmlBytes(std::span<const uint8_t> bytes, bool append)
{
    std::string decoded;
    return FromXml(DecodedText(bytes, decoded), append);
}

// The answer views either the input bytes or the buffer passed as decoded, so both must stay alive
// and unchanged while it is used. The buffer is filled only when a conversion is needed.
std::string_view IDataPool::DecodedText(std::span<const uint8_t> bytes, std::string& decoded) const
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ASCII decodes to itself in every table encoding, as valid UTF-8 does in a UTF-8 table.
    if (Utf16::IsAscii(text) || (Encoding().GetKind() == TextEncoding::Kind::Utf8 && Utf16::IsValidUtf8(text)))
    {
        return text;
    }
    Encoding().GetString(bytes, decoded);
    return decoded;
}

LoadResult IDataPool::FromXml(std::string_view xml, bool append)
{
    if (xml.empty())
    {
        return LoadResult::Failure(LoadKind::DamagedHeader,
                                   Platform::Runtime::Format("Load {0} error, xml is empty!", Path()), 0, 0);
    }
    // The text is UTF-8 by now, so a byte order mark can only be these three bytes.
    if (xml.starts_with("\xEF\xBB\xBF"))
    {
        xml.remove_prefix(3);
    }
    pugi::xml_document document;
    int64_t offset = 0;
    if (const auto failure = XmlFile::ParseDocument(document, xml, pugi::parse_default, &offset))
    {
        Platform::Engine::EngineLog::Log("读取文件错误，原因为：" + *failure);
        Platform::Engine::EngineLog::LogError(Platform::Runtime::Format("Load {0} error:", Path()));
        return LoadResult::Failure(
            LoadKind::DamagedHeader,
            Platform::Runtime::Format("Load {0} error: XmlException: {1}", Path(), *failure), 0, offset);
    }
    const std::vector<pugi::xml_node> items = SelectElements(document, ItemName());
    RowErrors errors;
    std::optional<BodyRead> read;
    // The reader's row errors are assigned inside the body, which runs before the staged rows are
    // filed. Messages from filing therefore add to them and are not overwritten.
    const LoadResult failure = LoadFileBody(
        append,
        [&]() -> std::optional<std::string>
        {
            errors = FromXmlImpl(items, append);
            return std::nullopt;
        },
        &errors, &read);
    if (!read)
    {
        OnLoadDone(); // the rows went in as they were read
    }
    // Each row that could not be read is in the collected text already; a failure that ended the load
    // joins it.
    const int64_t rowsRead = read ? static_cast<int64_t>(read->rows.size()) : 0;
    if (!failure.Succeeded() && (!read || read->error))
    {
        if (!errors)
        {
            // With no row messages collected, the failure goes back as it is and keeps its own
            // kind and offset.
            return failure;
        }
        AppendError(errors, failure.Text().value_or(std::string()));
    }
    if (errors)
    {
        return LoadResult::Failure(LoadKind::DamagedRow, std::move(errors), rowsRead);
    }
    return LoadResult::Success();
}

void IDataPool::ToXml(std::string_view path) const
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = HeaderName(Encoding());

    const std::string itemName = ItemName();
    const std::vector<std::string_view> names = SplitItemName(itemName);
    // Without this check names.back() below would be read from an empty list.
    if (names.empty())
    {
        throw std::invalid_argument(ClassName() + " has no row element name");
    }
    if (names.size() == 1 && Count() > 1)
    {
        // Its rows would be top-level elements, a document that no XML reader (ours included) takes.
        throw std::invalid_argument(ClassName() + " names its rows as top-level elements and holds " +
                                    std::to_string(Count()) + " rows");
    }
    pugi::xml_node parent = document;
    // Creates the wrappers only: for "root/content" it adds root, and the rows are then written as
    // content elements inside it.
    for (size_t i = 0; i + 1 < names.size(); ++i)
    {
        parent = parent.append_child(std::string(names[i]).c_str());
    }
    ToXmlImpl(parent, names.back());

    XmlStringWriter writer;
    // The declaration node added above is still written; the flag only stops pugixml from adding a
    // default one. The text is produced as UTF-8 whatever the table's encoding and converted below
    // if needed.
    document.save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string file(path.empty() ? Path() : std::string(path));
    if (Encoding().GetKind() == TextEncoding::Kind::Utf8)
    {
        ObjectBytes::ReplaceFile(
            file, std::span(reinterpret_cast<const uint8_t*>(writer.text.data()), writer.text.size()));
    }
    else
    {
        ObjectBytes::ReplaceFile(file, Encoding().GetBytes(writer.text));
    }
}

// An error that ended the body comes before a mere shortage of rows. With 10 rows declared and 8
// read, the answer is "2 rows could not be read".
std::optional<std::string> IDataPool::BodyRead::Problem() const
{
    if (error)
    {
        return error;
    }
    if (declared > static_cast<int64_t>(rows.size()))
    {
        return Platform::Runtime::Format("{0} rows could not be read",
                                         declared - static_cast<int64_t>(rows.size()));
    }
    return std::nullopt;
}

void IDataPool::EndBody(BodyRead read, bool append)
{
    // Inside LoadFileBody the rows are only staged, because an error may still follow; outside it
    // they are settled at once.
    if (m_FileLoad)
    {
        m_Staged = std::move(read);
        return;
    }
    Settle(read, append, nullptr);
}

// Files the rows or keeps the held ones. Say 100 rows are held and the body broke off after 40: a
// replacing load keeps the 100, an appending load adds the 40. When rows are kept the answer is
// empty, and the cause stays in read.error for the caller.
std::optional<std::string> IDataPool::Settle(BodyRead& read, bool append, RowErrors* xmlErrors)
{
    // A body that ended early would lose the rows after it; a row that could not be read loses only
    // itself, so the rest replace the held rows.
    if (read.error && !append && Count() > 0)
    {
        OnLoadKept();
        return std::nullopt;
    }
    std::optional<std::string> failure;
    try
    {
        CommitRows(read.rows, append, xmlErrors);
    }
    catch (const std::exception& e)
    {
        // A table's own Add or per-row hook failed: the rows filed before it stay.
        failure = DataPoolRows::Describe(e);
        CDebug::LogError("{0} : {1}", ClassName(), *failure);
    }
    OnLoadDone();
    return failure;
}

LoadResult IDataPool::LoadFileBody(bool append, const std::function<std::optional<std::string>()>& body,
                                   RowErrors* xmlErrors, std::optional<BodyRead>* settled,
                                   const std::function<size_t()>& position)
{
    // Clears anything left from an earlier load, which would otherwise be taken for this body's
    // rows.
    m_Staged.reset();
    m_FileLoad = true;
    std::optional<std::string> problem;
    try
    {
        problem = body();
    }
    catch (const std::exception& e)
    {
        problem = DataPoolRows::Describe(e);
    }
    m_FileLoad = false;
    // Taken before the rows are filed, so it marks where the body stopped reading.
    const std::optional<int64_t> offset =
        position ? std::optional(static_cast<int64_t>(position())) : std::nullopt;
    std::optional<BodyRead> read = std::move(m_Staged);
    // Moving out of an optional leaves it engaged, so it has to be reset explicitly.
    m_Staged.reset();
    if (!read)
    {
        return problem
                   ? LoadResult::Failure(LoadKind::DamagedHeader,
                                         Platform::Runtime::Format("Load {0} error: {1}", Path(), *problem),
                                         0, offset)
                   : LoadResult::Success();
    }
    // Must come before Settle: a body that threw after staging its rows counts as ended early, and
    // that decides whether the held rows stay. An error already recorded in the read is kept as
    // the first cause.
    if (!read->error)
    {
        read->error = std::move(problem);
    }
    // Settle runs in every case; its failure is used only if nothing went wrong earlier.
    if (auto failure = Settle(*read, append, xmlErrors); failure && !read->error)
    {
        read->error = std::move(failure);
    }
    const auto failure = read->Problem();
    LoadResult answer = LoadResult::Success();
    if (failure)
    {
        answer = LoadResult::Failure(
            LoadKind::DamagedRow,
            Platform::Runtime::Format("Load {0} error: {1} ({2} of {3} rows read)", Path(), *failure,
                                      static_cast<uint64_t>(read->rows.size()), read->declared),
            static_cast<int64_t>(read->rows.size()), offset);
    }
    // Handed over last, because the answer above still needs the row count and the error.
    if (settled != nullptr)
    {
        *settled = std::move(read);
    }
    return answer;
}

// Each message is followed by the table's path on its own line, so messages a and b for path P
// give the lines a, P, b, P. An empty optional means that no error has occurred.
void IDataPool::AppendError(std::optional<std::string>& builder, std::string_view message) const
{
    if (!builder)
    {
        builder.emplace(message);
    }
    else
    {
        builder->append("\n").append(message);
    }
    builder->append("\n").append(Path());
}

// The returned function holds this pool and the errors by reference, so it must not outlive either
// of them.
std::function<void(pugi::xml_node, const std::exception&)> IDataPool::XmlRowFailure(RowErrors& errors,
                                                                                   bool withPath) const
{
    return [this, &errors, withPath](pugi::xml_node item, const std::exception& e)
    {
        if (withPath)
        {
            PushError(errors, "{0} {1}\n{2}", Path(), DataPoolRows::ElementText(item), std::string(e.what()));
        }
        else
        {
            PushError(errors, "{0}\n{1}", DataPoolRows::ElementText(item), std::string(e.what()));
        }
    };
}

} // namespace CorvaFramework
