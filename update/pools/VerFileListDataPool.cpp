/*
 * Turns the client file list into text and back, and moves that text between Data and the disk.
 * Reading goes from bytes through SplitLines to Read, which builds a separate list that FromFile
 * or ReadPersistentBinaryFile then puts into Data. Writing starts at Save, and the writers differ
 * in their target path and in whether UpdateListCipher is applied. A null Data means there is no
 * list, so the writers leave the files alone, while an empty list is still written as a header
 * line.
 */
#include "update/pools/VerFileListDataPool.h"

#include <filesystem>
#include <span>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/text/LogText.h"
#include "framework/native/NativeRuntime.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/NumberText.h"
#include "update/pools/UpdateListCipher.h"

using CorvaFramework::CDebug;
using CorvaFramework::FileUtility;
using CorvaFramework::PathUtility;
using CorvaFramework::StringSplitUtility;
using CorvaGame::UpdateListCipher;

namespace
{

// The span points into text and copies nothing, so the string must outlive its use.
std::span<const uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void WriteText(const std::string& path, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, which names no folder to create.
    if (!folder.empty())
    {
        std::filesystem::create_directories(folder);
    }
    FileUtility::ReplaceFile(path, AsBytes(text));
}

// The field order must match the indexes used in Read. Nothing is escaped, so Name and Path must
// hold no comma or line break. A type 17 row with lengths 5 and 6 reads
// "a.png,m1,5,m2,6,ui/a.png,17,False".
void AppendRow(std::string& out, const VerFile& row)
{
    out += row.Name;
    out += ',';
    out += row.AndroidMd5;
    out += ',';
    out += std::to_string(row.AndroidLen);
    out += ',';
    out += row.IOSMd5;
    out += ',';
    out += std::to_string(row.IOSLen);
    out += ',';
    out += row.Path;
    out += ',';
    out += std::to_string(static_cast<unsigned>(row.Type));
    out += ',';
    out += row.ForceUpdate ? "True" : "False";
    out += '\n';
}

} // namespace

int VerFileListDataPool::Count() const
{
    return Data && Data->Files ? static_cast<int>(Data->Files->size()) : 0;
}

std::string VerFileListDataPool::GetPath() const
{
    return PathUtility::Combine(CorvaFramework::FrameworkConfig::streamingAssetsPath(), HashName() + ".png",
                                false);
}

std::string VerFileListDataPool::GetSavePath() const
{
    return PathUtility::Combine(CorvaFramework::FrameworkConfig::persistentDataPath(), HashName() + ".png",
                                false);
}

std::string VerFileListDataPool::GetUrl() const
{
    const std::string name = HashName() + ".png";
    std::string url = CorvaFramework::ContentFileLookup::GetPackagePath(name, CfgPathType());
    if (url.empty())
    {
        // The result is not checked: a url that stays empty tells callers that neither lookup gave
        // a path.
        CorvaFramework::ContentFileLookup::GetRealPath(name, url, CfgPathType());
    }
    return url;
}

void VerFileListDataPool::Clear()
{
    if (!Data)
    {
        return;
    }
    Data->Version.clear();
    Data->CheckTime.clear();
    Data->MD5.reset();
    if (Data->Files)
    {
        // Emptied in place, so whoever shares this vector sees it empty too.
        Data->Files->clear();
    }
}

std::shared_ptr<VerFileList>
VerFileListDataPool::Read(const std::optional<std::vector<std::string>>& lines) const
{
    if (!lines || lines->empty())
    {
        return nullptr;
    }
    auto list = std::make_shared<VerFileList>();
    const auto head = StringSplitUtility::SplitArray((*lines)[0], "#");
    // A short header is not fatal. "1.2#t" gives two pieces, so Version, CheckTime and MD5 stay
    // unset, and the rows below are still read.
    if (head && head->size() >= 3)
    {
        list->Version = (*head)[0];
        list->CheckTime = (*head)[1];
        list->MD5 = std::make_shared<std::vector<std::string>>(head->begin() + 2, head->end());
    }
    else
    {
        // The list's text: a format argument, escaped, never the format itself.
        CDebug::Log("Read head error : {0}", CorvaFramework::LogSafeText((*lines)[0]));
    }
    for (size_t i = 1; i < lines->size(); ++i)
    {
        const auto pieces = StringSplitUtility::SplitArray((*lines)[i], ",");
        // Index 7 is the highest one used, so eight pieces are the minimum. A shorter line is
        // dropped without a log entry, and pieces after the eighth are ignored.
        if (!pieces || pieces->size() < 8)
        {
            continue;
        }
        const std::vector<std::string>& p = *pieces;
        VerFile row;
        row.Name = p[0];
        row.AndroidMd5 = p[1];
        // A number that fails to parse abandons the whole list, not just this row. Data is
        // unaffected, because Read only fills its own local list.
        row.AndroidLen = Platform::Runtime::Parse<int64_t>(p[2]);
        row.IOSMd5 = p[3];
        row.IOSLen = Platform::Runtime::Parse<int64_t>(p[4]);
        row.Path = p[5];
        row.Type = Platform::Runtime::Parse<uint8_t>(p[6]);
        row.ForceUpdate = Platform::Runtime::Parse<bool>(p[7]);
        list->Files->push_back(std::move(row));
    }
    CDebug::Log("VerFileList 条目总数为： " + std::to_string(list->Files->size()));
    return list;
}

std::optional<std::string> VerFileListDataPool::Save() const
{
    if (!Data)
    {
        return std::nullopt;
    }
    // Version "1.2", CheckTime "t" and MD5 entries "a" and "b" give "1.2#t#a#b#". Without MD5
    // entries the line is "1.2#t#".
    std::string out = Data->Version + "#" + Data->CheckTime + "#";
    if (Data->MD5)
    {
        for (const std::string& md5 : *Data->MD5)
        {
            out += md5;
            out += '#';
        }
    }
    out += '\n';
    if (Data->Files)
    {
        for (const VerFile& row : *Data->Files)
        {
            AppendRow(out, row);
        }
    }
    return out;
}

std::optional<std::vector<std::string>> VerFileListDataPool::SplitLines(const std::string& text)
{
    return StringSplitUtility::SplitByLine(text);
}

bool VerFileListDataPool::FromFile()
{
    const std::string url = GetUrl();
    if (url.empty())
    {
        return false;
    }
    // The native reader, since the packaged copy may lie inside the installed package.
    CorvaFramework::NativeRuntime::ByteArray bytes;
    if (!CorvaFramework::NativeRuntime::ReadAsset(url, bytes) || !bytes)
    {
        return false;
    }
    const std::string text(bytes->Bytes().begin(), bytes->Bytes().end());
    try
    {
        // The assignment happens only after Read has returned, so an exception keeps the former
        // Data, while a text without lines sets it to null.
        Data = Read(SplitLines(text));
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("the packaged file list " + url + " does not read: " + e.what());
        return false;
    }
    // Data has already been replaced here: a list with a header but no rows stays installed
    // although the result is false.
    return Data && Count() > 0;
}

std::string VerFileListDataPool::ReadPersistentBinaryFile()
{
    const std::string path = GetSavePath();
    std::error_code error;
    // With the error_code overload a failed query does not throw; it counts as no file.
    if (!std::filesystem::is_regular_file(path, error))
    {
        return ERR;
    }
    CDebug::Log("ReadPersistentBinaryFile {0}", path);
    std::shared_ptr<VerFileList> list;
    try
    {
        const auto bytes = FileUtility::ReadAllBytes(path);
        if (!bytes)
        {
            return ERR;
        }
        const std::vector<uint8_t> plain = UpdateListCipher::Decipher(*bytes);
        if (plain.empty())
        {
            // Raised to reach the handler below, so empty text ends as ERR before Data is
            // assigned.
            throw std::runtime_error("the deciphered text is empty");
        }
        list = Read(SplitLines(std::string(plain.begin(), plain.end())));
    }
    catch (const std::exception& e)
    {
        // A damaged record counts as none, so the update rebuilds it instead of stopping.
        CDebug::LogError("the persistent file list " + path + " does not read: " + e.what());
        return ERR;
    }
    // A null list is stored on purpose. If FromFile then finds nothing to read, Data is still
    // null, the save below writes no file and the result is ERR. FromFile's own result is not
    // consulted, so a packaged list without rows counts as success.
    Data = list;
    if (Data)
    {
        return "";
    }
    FromFile();
    // This call is outside the try block, so an exception while writing reaches the caller.
    SavePersistentBinaryFile();
    return Data ? "" : ERR;
}

void VerFileListDataPool::SavePersistentBinaryFile()
{
    const std::string path = GetSavePath();
    // Runs before Data is checked, so the folder can be created even when no file is written. An
    // existing record then keeps its content.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CDebug::Log("SavePersistentBinaryFile = {0}", path);
    const std::optional<std::string> text = Save();
    if (!text)
    {
        CDebug::Log("VerFileListDataPool SavePersistentBinaryFile , Data is null ! ");
        return;
    }
    const std::vector<uint8_t> cipher = UpdateListCipher::Encipher(AsBytes(*text));
    CDebug::Log("SavePersistentBinaryFile {0}", path);
    FileUtility::ReplaceFile(path, cipher);
}

// Writes the enciphered form under a Config/GameSetting subfolder of the given folder, whereas
// ToHashFile puts the plain text directly into its folder.
void VerFileListDataPool::ToBinaryFile(const std::string& folder) const
{
    const std::optional<std::string> text = Save();
    if (!text)
    {
        return;
    }
    const std::string path = PathUtility::Combine(folder, "Config/GameSetting/" + HashName() + ".png", false);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileUtility::ReplaceFile(path, UpdateListCipher::Encipher(AsBytes(*text)));
    CDebug::Log("ToBinaryFile {0}", path);
}

void VerFileListDataPool::ToFile() const
{
    const std::optional<std::string> text = Save();
    if (!text)
    {
        return;
    }
    WriteText(PathUtility::Combine(
                  CorvaFramework::FrameworkConfig::Instance().GetPath(CorvaFramework::PathType::GameSetting),
                  "FileList.xml", false),
              *text);
}

void VerFileListDataPool::ToHashFile(const std::string& folder) const
{
    const std::string path = PathUtility::Combine(folder, HashName() + ".png", false);
    CDebug::Log(path);
    const std::optional<std::string> text = Save();
    if (text)
    {
        WriteText(path, *text);
    }
}
