// The orchestrator's resources left for on-demand fetching, their file, the record of those fetched,
// and the move of the staging folder.

#include <filesystem>
#include <span>

#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "framework/utility/PathUtility.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/UpdateListCipher.h"
#include "update/pools/VerFileListDataPool.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::FileUtility;
namespace fs = std::filesystem;

// Names appended to this folder bring their own leading slash, as "/archives" and TempForder do.
std::string PersistentFolder()
{
    return CorvaFramework::PathUtility::FixedPathSeparators(
        CorvaFramework::FrameworkConfig::persistentDataPath(), false);
}

std::string ArchivesFolder()
{
    return PersistentFolder() + "/archives";
}

// The order and width of these fields are the file format. Nothing in a row marks its fields, so a
// change here needs the same change in ReadEntry, and files already written would no longer read
// correctly.
void WriteEntry(CorvaFramework::BinaryWriter& writer, const VerFile& row)
{
    writer.WriteString(row.Name);
    writer.WriteString(row.AndroidMd5);
    writer.WriteInt64(row.AndroidLen);
    writer.WriteString(row.IOSMd5);
    writer.WriteInt64(row.IOSLen);
    writer.WriteString(row.Path);
    writer.WriteByte(row.Type);
    writer.WriteByte(row.ForceUpdate ? 1 : 0);
}

VerFile ReadEntry(CorvaFramework::BinaryReader& reader)
{
    VerFile row;
    row.Name = reader.ReadString();
    row.AndroidMd5 = reader.ReadString();
    row.AndroidLen = reader.ReadInt64();
    row.IOSMd5 = reader.ReadString();
    row.IOSLen = reader.ReadInt64();
    row.Path = reader.ReadString();
    row.Type = reader.ReadByte();
    // Any non-zero byte reads as true, although WriteEntry writes only 0 or 1.
    row.ForceUpdate = reader.ReadByte() != 0;
    return row;
}

} // namespace

void UpdateManager::MoveTempFolderFile()
{
    const std::string staging = PersistentFolder() + TempForder;
    if (!CorvaFramework::DirectoryUtility::IsExists(staging))
    {
        return;
    }
    CDebug::Log("MoveTempFolderFile");
    try
    {
        CorvaFramework::DirectoryUtility::CopyFolder(staging, PersistentFolder(), {});
    }
    catch (const std::exception& e)
    {
        // The staging folder stays for the next start, which moves it again.
        CDebug::LogError(std::string("MoveTempFolderFile failed: ") + e.what());
        return;
    }
    // Reached only after the copy returned without an exception. A stop before this line leaves
    // the staging folder in place, and the next call copies the same files again.
    CorvaFramework::DirectoryUtility::DeleteFolder(staging, true);
}

// ---- resources left for on-demand fetching --------------------------------------------------------

void UpdateManager::AddUnUpdateResource(const std::string& fileKey, const VerFile& verFile)
{
    m_UnUpdateResource.Set(fileKey, verFile);
}

bool UpdateManager::IsUnupdateResourceHas(const std::string& fileKey)
{
    return m_UnUpdateResource.ContainsKey(fileKey);
}

bool UpdateManager::GetUnUpdateResource(const std::string& fileKey, VerFile& verFile) const
{
    return m_UnUpdateResource.TryGetValue(fileKey, verFile);
}

std::optional<std::string> UpdateManager::UnupdateResourceDigest(const std::string& fileKey) const
{
    VerFile row;
    if (!m_UnUpdateResource.TryGetValue(fileKey, row))
    {
        return std::nullopt;
    }
    // Any platform name other than "iOS" uses the Android column.
    const bool ios = CorvaFramework::FrameworkConfig::PlatformName() == "iOS";
    const std::string& md5 = ios ? row.IOSMd5 : row.AndroidMd5;
    if (md5.empty() || md5 == "0")
    {
        return std::nullopt;
    }
    return md5;
}

// Returns true while the resource still has to be fetched. An unlisted key gives false at once; a
// listed one is checked by the client downloader, and when that confirms it, the row moves to the
// record of fetched resources and the answer is false.
bool UpdateManager::ConfirmUnupdateResource(const std::string& fileKey)
{
    VerFile row;
    if (!m_UnUpdateResource.TryGetValue(fileKey, row))
    {
        return false;
    }
    if (!m_UpdateClient->ConfirmNeedSame(row, true))
    {
        return true;
    }
    RemoveUnupdateResource(fileKey);
    return false;
}

// Moves a row from the on-demand list to the fetched record, which SaveHasDownloadResourceInfo
// later writes out. An unlisted key changes nothing, so a repeated call is harmless.
void UpdateManager::RemoveUnupdateResource(const std::string& fileKey)
{
    VerFile row;
    if (!m_UnUpdateResource.TryGetValue(fileKey, row))
    {
        return;
    }
    // Works on the local copy in row, which stays valid when the list entry is removed.
    m_HasDownloadResource.Set(fileKey, row);
    m_UnUpdateResource.Remove(fileKey);
}

std::string UpdateManager::UnUpdateFilePath() const
{
    return ArchivesFolder() + "/" + UnUpdateFileName;
}

void UpdateManager::SaveUnUpdateListToBinaryFile()
{
    const std::string path = UnUpdateFilePath();
    fs::create_directories(ArchivesFolder());
    CDebug::Log("save UnUpdateFileArchiver path = {0}", path);
    // An empty list deletes the file instead of writing a count of 0, so a later load cannot bring
    // old rows back. The error_code form does not throw, for instance when there is no file.
    if (m_UnUpdateResource.Count() == 0)
    {
        std::error_code error;
        fs::remove(path, error);
        return;
    }
    CorvaFramework::BinaryWriter writer;
    // The count comes first, then the rows without their keys. Reading uses each row's Name as its
    // key, so an entry keeps its key across a save only if the two are equal.
    writer.WriteInt32(m_UnUpdateResource.Count());
    for (const auto& [key, row] : m_UnUpdateResource)
    {
        WriteEntry(writer, row);
    }
    // Enciphered first, then compressed; ReadUnUpdateList undoes this in reverse, unzipping before
    // deciphering.
    const std::vector<uint8_t> packed =
        CorvaFramework::GZipUtility::ZipBytes(UpdateListCipher::Encipher(writer.Bytes()));
    FileUtility::ReplaceFile(path, packed);
}

void UpdateManager::GenUnUpdateListFromBinaryFile()
{
    // Cleared before the file is looked at, so an absent or empty file leaves an empty list, not
    // the previous one.
    m_UnUpdateResource.Clear();
    const std::string path = UnUpdateFilePath();
    if (FileUtility::GetFileLength(path) <= 0)
    {
        return;
    }
    try
    {
        if (const auto bytes = FileUtility::ReadAllBytes(path))
        {
            ReadUnUpdateList(*bytes);
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
}

bool UpdateManager::ReadUnUpdateList(std::span<const uint8_t> fileBytes)
{
    m_UnUpdateResource.Clear();
    try
    {
        const std::vector<uint8_t> payload =
            UpdateListCipher::Decipher(CorvaFramework::GZipUtility::UnZipBytes(fileBytes));
        CorvaFramework::BinaryReader reader(payload);
        const int32_t count = reader.ReadInt32();
        // Rows are read one by one against the bytes left, so a hostile count allocates nothing.
        for (int32_t i = 0; i < count; ++i)
        {
            VerFile row = ReadEntry(reader);
            // The name is copied out before row is moved into the list, as the key must not depend
            // on a row already moved from. Two rows of the same name share one key.
            std::string key = row.Name;
            m_UnUpdateResource.Set(std::move(key), std::move(row));
        }
        // A count of 0 or below reads no rows and still succeeds.
        return true;
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
        return false;
    }
}

// ---- the record of resources fetched on demand ----------------------------------------------------

void UpdateManager::SaveHasDownloadResourceInfo(bool /*isClose*/)
{
    CDebug::Log("保存已经动态下载的 ：" + std::to_string(m_HasDownloadResource.Count()));
    if (m_HasDownloadResource.Count() == 0)
    {
        return;
    }
    VerFileListDataPool& list = VerFileListDataPool::Instance();
    // A non-empty result from the read, or a list without data, ends the save here. The record is
    // kept for a later call.
    if (!list.ReadPersistentBinaryFile().empty() || !list.Data || !list.Data->Files)
    {
        return;
    }
    std::vector<VerFile>& files = *list.Data->Files;
    for (const auto& [key, row] : m_HasDownloadResource)
    {
        // A row the list already holds, by VerFile's own equality, is not appended again. This
        // matters when a save failed and the same record is walked a second time.
        if (std::find(files.begin(), files.end(), row) == files.end())
        {
            files.push_back(row);
        }
    }
    try
    {
        list.SavePersistentBinaryFile();
    }
    catch (const std::exception& e)
    {
        // The record stays, so the next save tries again.
        CDebug::LogError(std::string("SaveHasDownloadResourceInfo failed: ") + e.what());
        return;
    }
    // Emptied only once the list has been saved; clearing earlier would lose the rows on a failed
    // write.
    m_HasDownloadResource.Clear();
}

} // namespace CorvaGame
