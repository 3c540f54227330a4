// The file forms of IDataPool: binary (".png"), bundle, expanded binary and compressed text (".mcs").

#include "framework/config/IDataPool.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/base/ClassStatic.h"
#include "framework/config/DataPoolRows.h"
#include "framework/config/TableArchive.h"
#include "framework/crypto/TableCipher.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/DeserializeUtility.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/serialization/ObjectBytesFormat.h"
#include "framework/serialization/SerializeUtility.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/text/LogText.h"
#include "framework/text/TextCase.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedList;
using Platform::Runtime::Format;

struct AreaIdSource
{
    std::function<int64_t()> source;
};

AreaIdSource& AreaId()
{
    return ClassStatic<AreaIdSource>();
}

// "KEY=<number>": the number, 0 when it does not read as one; none without a second item.
std::optional<int32_t> VersionOf(std::string_view text)
{
    const auto items = StringSplitUtility::SplitArray(text, StringSplitUtility::separatorDict);
    if (!items || items->size() < 2)
    {
        return std::nullopt;
    }
    int32_t version = 0;
    Platform::Runtime::TryParse((*items)[1], version);
    return version;
}

std::string_view FolderPart(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

void RemoveAll(std::string& text, std::string_view what)
{
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
    {
        text.erase(at, what.size());
    }
}

std::span<const uint8_t> View(const std::vector<uint8_t>& bytes)
{
    return std::span<const uint8_t>(bytes);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The file's deciphered and unpacked text bytes; every failure logged, its kind in `failure`.
std::optional<std::vector<uint8_t>> ReadTextForm(const std::string& path, LoadKind& failure)
{
    std::optional<std::vector<uint8_t>> file;
    try
    {
        file = ObjectBytes::ReadWholeFile(path);
    }
    catch (const FileTooLargeError& e)
    {
        CDebug::LogError("read file {0} error {1}", path, e.what());
        failure = LoadKind::TooLarge;
        return std::nullopt;
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("read file {0} error {1}", path, e.what());
        failure = LoadKind::Missing;
        return std::nullopt;
    }
    failure = LoadKind::Missing;
    if (!file)
    {
        return std::nullopt;
    }
    failure = LoadKind::Cipher;
    const auto zipped = TableCipher::Decrypt(View(*file));
    if (!zipped)
    {
        return std::nullopt;
    }
    failure = LoadKind::DamagedHeader;
    std::string error;
    auto text = TableArchive::UnZipBytes(View(*zipped), error);
    if (!text)
    {
        CDebug::LogError("unZip file {0} error {1}", path, error);
    }
    return text;
}

} // namespace

// ---- Names and version rules ------------------------------------------------------------------------

std::string IDataPool::DefaultBinaryPath() const
{
    return std::string(FolderPart(Path())) + HashName() + std::string(".png");
}

std::string IDataPool::DefaultTextPath() const
{
    const std::string path = Path();
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".mcs";
}

std::string IDataPool::FixedPathSeparatorsForPlatform(std::string_view path, bool lastSpe)
{
    return PathUtility::FixedPathSeparatorsForPlatform(path, lastSpe);
}

void IDataPool::SetAreaIdSource(std::function<int64_t()> source)
{
    AreaId().source = std::move(source);
}

std::string IDataPool::PersistentBinaryPath(std::string_view below) const
{
    // The folder part loses its dots, so "../../Config/DB/" becomes "Config/DB/" and stays inside.
    std::string folder(FolderPart(Path()));
    RemoveAll(folder, ".");
    RemoveAll(folder, "//");
    std::string path = Platform::Engine::Application::PersistentDataPath() + "/" + std::string(below) +
                       folder + HashName() + ".png";
    std::replace(path.begin(), path.end(), '\\', '/');
    path = FixedPathSeparatorsForPlatform(path, false);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
}

std::string IDataPool::GetToPersistentBinaryFilePath() const
{
    return PersistentBinaryPath({});
}

std::string IDataPool::GetToPersistentBinaryExtraFilePath() const
{
    const int64_t area = AreaId().source ? AreaId().source() : 0;
    return PersistentBinaryPath("extra/" + Platform::Runtime::ToString(area) + "/");
}

bool IDataPool::IsVersionExempt() const
{
    const PathType type = CfgPathType();
    return type == PathType::FrameworkSetting || type == PathType::GameSetting ||
           ClassName() == "BootConfigDataPool";
}

bool IDataPool::IsContainVersion() const
{
    return !IsVersionExempt() && m_DataVersion > 0;
}

void IDataPool::IdentificationVersion(std::optional<std::span<const uint8_t>> plain)
{
    m_DataVersion = 0;
    if (!plain || IsVersionExempt())
    {
        return;
    }
    try
    {
        BinaryReader reader(*plain);
        const int32_t length = reader.ReadInt32();
        if (length > 0 && plain->size() >= static_cast<size_t>(length) + 4)
        {
            const std::span<const uint8_t> header = reader.ReadBytes(static_cast<size_t>(length));
            m_DataVersion = VersionOf(TextEncoding::UTF8().GetString(header)).value_or(0);
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogError(e.what());
    }
    Platform::Engine::EngineLog::Log(Format("Data Version {0} at {1}", m_DataVersion, ClassName()));
}

bool IDataPool::DataVersionVerification() const
{
    if (IsVersionExempt() || m_DataVersion == DATAPOOL_VERSION)
    {
        return true;
    }
    if (m_DataVersion == 0)
    {
        CDebug::LogError(
            "新的客户端试图读取老的配置文件, 不能继续, 将尝试继续, 但可能会有缺陷. ver : {0} : {1}", 0,
            ClassName());
        return false;
    }
    if (m_DataVersion < DATAPOOL_VERSION)
    {
        CDebug::LogError(
            "新的客户端试图读取老的配置文件, 不能继续, 将尝试继续, 但可能会有缺陷. ver : {0} , {1} : {2}",
            m_DataVersion, DATAPOOL_VERSION, ClassName());
        return false;
    }
    CDebug::LogError("老的客户端试图读取新的配置文件, 将尝试继续, 但可能会有缺陷. ver : {0} , {1} : {2}",
                     m_DataVersion, DATAPOOL_VERSION, ClassName());
    return true;
}

std::optional<std::string> IDataPool::AfterLastRow(size_t count, std::string_view unit)
{
    if (count == 0)
    {
        return std::nullopt;
    }
    return Format("{0} {1} after the last row", static_cast<uint64_t>(count), unit);
}

LoadResult IDataPool::DecryptError() const
{
    return LoadResult::Failure(LoadKind::Cipher, Format("Load {0} error, decrypt failed!", Path()));
}

// ---- Binary and bundle forms ------------------------------------------------------------------------

LoadResult IDataPool::FromPlainBinary(std::optional<std::span<const uint8_t>> plain, bool append)
{
    IdentificationVersion(plain);
    if (!plain && IsVersionExempt())
    {
        // No header to check: the failed decryption is the failure.
        return DecryptError();
    }
    // Undecipherable bytes hold no header: version 0 with its line, as a file without one.
    if (!plain)
    {
        DataVersionVerification();
        return LoadResult::Failure(LoadKind::Cipher, std::string(VER_ERR));
    }
    if (!DataVersionVerification())
    {
        return LoadResult::Failure(LoadKind::DamagedHeader, std::string(VER_ERR), 0, 0);
    }
    BinaryReader reader(*plain);
    return LoadFileBody(
        append,
        [&]
        {
            if (IsContainVersion())
            {
                // checked against the bytes by IdentificationVersion
                const int32_t length = reader.ReadInt32();
                reader.ReadBytes(static_cast<size_t>(std::max(length, 0)));
            }
            FromBinary(reader, append);
            // Bytes after the rows the body declared fail the load rather than being ignored: they come
            // from a cut or mis-versioned file whose row count cannot be trusted.
            return AfterLastRow(reader.Remaining(), "bytes");
        },
        nullptr, nullptr, [&] { return reader.Position(); });
}

LoadResult IDataPool::FromBinaryFileWith(std::string_view path, bool append, BytesReader read)
{
    const std::string file = path.empty() ? DefaultBinaryPath() : std::string(path);
    const auto bytes = ObjectBytes::ReadWholeFile(file);
    if (!bytes)
    {
        return LoadResult::Missing();
    }
    return (this->*read)(View(*bytes), file, append);
}

LoadResult IDataPool::FromBinaryFile(std::string_view path, bool append)
{
    return FromBinaryFileWith(path, append, &IDataPool::FromBytes);
}

LoadResult IDataPool::FromBytes(std::span<const uint8_t> bytes, std::string_view, bool append)
{
    const auto plain = TableCipher::Decrypt(bytes);
    return FromPlainBinary(plain ? std::optional(View(*plain)) : std::nullopt, append);
}

LoadResult IDataPool::FromBytesDecrypt(std::span<const uint8_t> bytes, std::string_view, bool append)
{
    return FromPlainBinary(bytes, append);
}

LoadResult IDataPool::FromOriginalBytes(std::span<const uint8_t> bytes, std::string_view path, bool append)
{
    return FromBytesDecrypt(bytes, path, append);
}

LoadResult IDataPool::FromBundle(const TextAssetLoader& bundle, std::string_view path, bool append)
{
    const std::string table = path.empty() ? Path() : std::string(path);
    const std::string name = TextCase::ToLower("Assets/runtime/" + table + ".bytes");
    const auto asset = bundle ? bundle(name) : std::nullopt;
    if (!asset)
    {
        return LoadResult::Missing(Format("Load {0} error, asset not exist", table));
    }
    return FromPlainBinary(View(*asset), append);
}

void IDataPool::ToBinaryFile(std::string_view path)
{
    const std::string file = path.empty() ? DefaultBinaryPath() : std::string(path);
    const PathType type = CfgPathType();
    m_DataVersion =
        type == PathType::FrameworkSetting || type == PathType::GameSetting ? 0 : DATAPOOL_VERSION;
    BinaryWriter writer;
    if (IsContainVersion())
    {
        const std::string header =
            std::string(DATAPOOL_VERSION_KEY) + Platform::Runtime::ToString(m_DataVersion);
        writer.WriteInt32(static_cast<int32_t>(header.size()));
        writer.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(header.data()), header.size()));
    }
    ToBinary(writer);
    ObjectBytes::ReplaceFile(file, TableCipher::Encrypt(View(writer.Bytes())));
}

void IDataPool::ToPersistentBinaryFile()
{
    ToBinaryFile(GetToPersistentBinaryFilePath());
}

void IDataPool::ToPersistentBinaryExtraFile()
{
    ToBinaryFile(GetToPersistentBinaryExtraFilePath());
}

// ---- Expanded binary form ---------------------------------------------------------------------------

void IDataPool::ToBinaryExFile(std::string_view path) const
{
    const std::string file = path.empty() ? DefaultBinaryPath() : std::string(path);
    ByteBlockList entries;
    ToBinaryEx(entries);
    auto list = BoxedList::Create(Platform::Runtime::TypeRegistry::Instance().ListOf(
        Platform::Runtime::TypeOf<std::vector<uint8_t>>()));
    list->Reserve(entries.size());
    for (auto& entry : entries)
    {
        list->Add(entry ? Boxed::Bytes(std::move(*entry)) : Boxed());
    }
    const auto bytes = SerializeUtility::SerializeObjectToBytes(Boxed::List(list));
    if (!bytes)
    {
        throw std::runtime_error(
            Format("{0} : the expanded binary form of {1} cannot be written", ClassName(), file));
    }
    ObjectBytes::ReplaceFile(file, TableCipher::Encrypt(View(*bytes)));
}

LoadResult IDataPool::FromBinaryExFile(std::string_view path, bool append)
{
    return FromBinaryFileWith(path, append, &IDataPool::FromBytesEx);
}

LoadResult IDataPool::FromBytesEx(std::span<const uint8_t> bytes, std::string_view, bool append)
{
    const auto plain = TableCipher::Decrypt(bytes);
    if (!plain)
    {
        return DecryptError();
    }
    Boxed graph;
    try
    {
        graph = DeserializeUtility::DeserializeToObjectByBytes(View(*plain));
    }
    catch (const ObjectBytes::FormatError& e)
    {
        // A damaged graph is no list: reported below, with its cause here (bounded: the file is outside input).
        static ReceivedValueLine s_damaged;
        s_damaged.Error("{0} : {1}", ClassName(), LogSafeText(DataPoolRows::Describe(e)));
    }
    const auto list = graph.AsList();
    ByteBlockList entries;
    bool blocks = list != nullptr;
    if (list)
    {
        entries.reserve(list->Count());
        for (const Boxed& item : list->Items())
        {
            blocks = blocks && (item.IsNull() || item.AsBytes() != nullptr);
            entries.push_back(item.IsNull() || !item.AsBytes() ? std::nullopt
                                                               : std::optional(*item.AsBytes()));
        }
    }
    if (!blocks)
    {
        return LoadResult::Failure(
            LoadKind::DamagedHeader,
            Format("Load {0} error, the expanded binary data is not a list of byte blocks!", Path()), 0, 0);
    }
    return LoadFileBody(
        append,
        [&]() -> std::optional<std::string>
        {
            FromBinaryEx(entries, append);
            return std::nullopt;
        },
        nullptr);
}

// ---- Compressed text form ---------------------------------------------------------------------------

void IDataPool::ToStringFile(std::string_view path)
{
    const std::string file = path.empty() ? DefaultTextPath() : std::string(path);
    m_DataVersion = DATAPOOL_VERSION;
    std::vector<std::string> lines;
    ToStringData(lines);
    std::string text =
        std::string(DATAPOOL_VERSION_KEY) + Platform::Runtime::ToString(DATAPOOL_VERSION) + "\n";
    for (const std::string& line : lines)
    {
        text.append(line).append("\n");
    }
    // Characters the encoding cannot hold become its replacement character here.
    const std::vector<uint8_t> bytes = Encoding().GetBytes(text);
    ObjectBytes::ReplaceFile(file, TableCipher::Encrypt(View(TableArchive::ZipBytes(View(bytes)))));
}

LoadResult IDataPool::FromStringFile(std::string_view path, bool append)
{
    const std::string file = path.empty() ? DefaultTextPath() : std::string(path);
    if (!FileExists(file))
    {
        return LoadResult::Missing();
    }
    return FromStringFileRealPath(file, append);
}

LoadResult IDataPool::FromStringFileRealPath(std::string_view path, bool append)
{
    const std::string file(path);
    if (!FileExists(file))
    {
        return LoadResult::Missing();
    }
    LoadKind failure = LoadKind::Missing;
    auto text = ReadTextForm(file, failure);
    if (!text)
    {
        CDebug::LogError("{0} : unzip {1}  failed!", ClassName(), file);
        return LoadResult::Failure(failure, std::nullopt);
    }
    const std::string name = ClassName();
    return FromTextBytes(*text, Format("{0} : io read {1}  failed!", name, file),
                         Format("{0} : split {1}  failed!", name, file), append);
}

LoadResult IDataPool::FromStringFileByDatas(std::span<const uint8_t> bytes, bool append)
{
    std::optional<std::vector<uint8_t>> text;
    LoadKind failure = LoadKind::Cipher;
    if (const auto zipped = TableCipher::Decrypt(bytes))
    {
        failure = LoadKind::DamagedHeader;
        std::string error;
        text = TableArchive::UnZipBytes(View(*zipped), error);
        if (!text)
        {
            CDebug::LogError("Error:UncompressBuffer {0}", error);
        }
    }
    if (!text)
    {
        CDebug::LogError("{0} : unzip  failed!", ClassName());
        return LoadResult::Failure(failure, std::nullopt);
    }
    const std::string name = ClassName();
    return FromTextBytes(*text, Format("{0} : io read failed!", name), Format("{0} : split  failed!", name),
                         append);
}

LoadResult IDataPool::FromTextBytes(const std::vector<uint8_t>& text, std::string_view emptyError,
                                    std::string_view splitError, bool append)
{
    if (text.empty())
    {
        CDebug::LogError(emptyError);
        return LoadResult::Failure(LoadKind::DamagedHeader, std::nullopt, 0, 0);
    }
    std::string decodedText;
    const std::string_view decoded = DecodedText(View(text), decodedText);
    std::vector<std::string> lines;
    for (size_t start = 0;;)
    {
        const auto end = decoded.find('\n', start);
        lines.emplace_back(decoded.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    if (lines.empty())
    {
        CDebug::LogError(splitError);
        return LoadResult::Failure(LoadKind::DamagedHeader, std::nullopt, 0, 0);
    }
    const auto versionLine = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& line)
                                          { return line.find(DATAPOOL_VERSION_KEY) != std::string::npos; });
    if (versionLine != lines.end())
    {
        if (const auto version = VersionOf(*versionLine))
        {
            m_DataVersion = *version;
        }
        lines.erase(versionLine);
    }
    DataVersionVerification();
    size_t index = 0;
    return LoadFileBody(
        append,
        [&]
        {
            FromStringData(lines, index, append);
            const size_t left = static_cast<size_t>(
                std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())),
                              lines.end(), [](const std::string& line) { return !line.empty(); }));
            return AfterLastRow(left, "lines");
        },
        nullptr);
}

} // namespace CorvaFramework
