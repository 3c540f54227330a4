/*
 * Keeps the archivers in one ordered list and moves their data to and from a single file. Save
 * writes the version, lets each archiver append its section, then enciphers, zips and replaces the
 * file; Load undoes this in reverse and passes one reader through the same list. The manager adds
 * no names or lengths to the sections, so the list order is the file format, and after a failed
 * section the next one cannot be found. The archivers must be registered before either call, as an
 * empty list is neither saved nor filled.
 */
#include "game/archive/ArchiverManager.h"

#include <filesystem>
#include <mutex>

#include "framework/base/TypeName.h"
#include "framework/config/ConfigFileManager.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/text/LogText.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/CommandArchiver.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/archive/UserArchiver.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using CorvaFramework::CDebug;
using CorvaFramework::CryptoUtility;

namespace
{
// Shared with LocalConfigArchive, so config access on another thread waits for a running load or
// save. It is recursive, so a thread that holds it may take it again.
std::recursive_mutex& Lock()
{
    return CorvaFramework::ConfigFileManager::ArchiveLock();
}
} // namespace

ArchiverManager::ArchiverManager() = default;
ArchiverManager::~ArchiverManager() = default;

std::string ArchiverManager::Folder()
{
    return Platform::Runtime::Format("{0}/archives/", Platform::Engine::Application::PersistentDataPath());
}

std::string ArchiverManager::Path()
{
    return Platform::Runtime::Format("{0}{1}", Folder(), FN);
}

std::string ArchiverManager::ShortName(const std::type_info& type)
{
    return CorvaFramework::ShortTypeName(type);
}

// Keeps names unique, so Find's first match is the only one. A refused archiver is destroyed with
// the argument.
bool ArchiverManager::AddNamed(std::string name, std::unique_ptr<Archiver> archiver)
{
    if (archiver == nullptr || Find(name) != nullptr)
    {
        return false;
    }
    m_Archivers.emplace_back(std::move(name), std::move(archiver));
    return true;
}

Archiver* ArchiverManager::Find(const std::string& name) const
{
    for (const Entry& entry : m_Archivers)
    {
        if (entry.first == name)
        {
            return entry.second.get();
        }
    }
    return nullptr;
}

Archiver* ArchiverManager::Get(const std::type_info& type) const
{
    Archiver* archiver = Find(ShortName(type));
    // A matching short name does not prove the class, and the template Get does a static_cast on
    // this result, so the exact type is compared too.
    return archiver != nullptr && typeid(*archiver) == type ? archiver : nullptr;
}

namespace
{
// The order here is the section order in the file. Swapping two lines, or inserting one before the
// end, would make existing archives reach the wrong archiver.
std::vector<std::unique_ptr<Archiver>> FreshArchivers()
{
    std::vector<std::unique_ptr<Archiver>> archivers;
    archivers.push_back(std::make_unique<UserArchiver>());
    archivers.push_back(std::make_unique<SaveRecordArchiver>());
    archivers.push_back(std::make_unique<CommandArchiver>());
    archivers.push_back(std::make_unique<FriendChatRecordArchiver>());
    archivers.push_back(std::make_unique<LocalArchiver>());
    archivers.push_back(std::make_unique<ChannelDataArchiver>());
    return archivers;
}
} // namespace

bool ArchiverManager::RegisterArchivers()
{
    std::lock_guard guard(Lock());
    m_Archivers.clear();
    // The old target was destroyed by the clear above, so the pointer stays null until the new
    // LocalArchiver is in the list.
    m_LocalData = nullptr;
    bool added = true;
    for (std::unique_ptr<Archiver>& archiver : FreshArchivers())
    {
        // Add stands before && so that it still runs after an earlier one has failed.
        added = Add(std::move(archiver)) && added;
    }
    m_LocalData = Get<LocalArchiver>();
    return added;
}

// Replaces objects in place and keeps their positions, so the next save has the same section
// order. With first = 2, entries 0 and 1 keep what they read; their fresh counterparts find no
// match and are dropped.
void ArchiverManager::ResetFrom(std::size_t first)
{
    for (std::unique_ptr<Archiver>& fresh : FreshArchivers())
    {
        const std::string name = ShortName(typeid(*fresh));
        for (std::size_t at = first; at < m_Archivers.size(); ++at)
        {
            if (m_Archivers[at].first == name)
            {
                m_Archivers[at].second = std::move(fresh);
                break;
            }
        }
    }
    // The LocalArchiver may just have been replaced, which would leave the cached pointer
    // dangling.
    m_LocalData = Get<LocalArchiver>();
}

bool ArchiverManager::OnInitialization()
{
    return RegisterArchivers();
}

Platform::Routine ArchiverManager::OnStart()
{
    co_await Platform::NextFrame{};
}

void ArchiverManager::SetData(const std::string& name, const std::string& key, const Boxed& value)
{
    // Covers the lookup and the call together, so the archiver cannot be replaced between them.
    std::lock_guard guard(Lock());
    Archiver* archiver = key.empty() ? nullptr : Find(name);
    if (archiver != nullptr)
    {
        archiver->SetData(key, value);
    }
}

ArchiverManager::Boxed ArchiverManager::GetData(const std::string& name, const std::string& key)
{
    std::lock_guard guard(Lock());
    Archiver* archiver = key.empty() ? nullptr : Find(name);
    return archiver != nullptr ? archiver->GetData(key) : Boxed();
}

void ArchiverManager::RemovePwd(const std::string& name, const std::string& key)
{
    std::lock_guard guard(Lock());
    Archiver* archiver = key.empty() ? nullptr : Find(name);
    if (archiver != nullptr)
    {
        archiver->UnRemindPwd(key);
    }
}

void ArchiverManager::Save()
{
    std::lock_guard guard(Lock());
    try
    {
        // Set when an unreadable file is still at the archive path; writing now would destroy it.
        if (m_SaveRefused)
        {
            CDebug::LogError("archive not saved: the unreadable archive could not be set aside");
            return;
        }
        BinaryWriter writer;
        if (!m_Archivers.empty())
        {
            writer.WriteInt32(ArchiverVersion);
            for (const Entry& entry : m_Archivers)
            {
                entry.second->GetArchiver(writer);
            }
        }
        // Without archivers not even the version was written, and an existing file is left as it
        // is.
        if (writer.Bytes().empty())
        {
            return;
        }
        const std::vector<uint8_t> cipher =
            CryptoUtility::AESEncryptData(writer.Bytes(), CryptoUtility::Key(), CryptoUtility::IvKey());
        const std::vector<uint8_t> packed = CorvaFramework::GZipUtility::ZipBytes(cipher);
        CorvaFramework::DirectoryUtility::CreateFolder(Folder());
        const std::string path = Path();
        CDebug::Log("save archive path = {0}", path);
        CorvaFramework::FileUtility::ReplaceFile(path, packed);
    }
    catch (const std::exception& e)
    {
        // The caller is not told of a failure. The archivers still hold their data, so a later
        // save can write it.
        CDebug::LogException(e);
    }
}

void ArchiverManager::Load()
{
    std::lock_guard guard(Lock());
    const std::string path = Path();
    try
    {
        const std::optional<std::vector<uint8_t>> bytes = CorvaFramework::FileUtility::ReadAllBytes(path);
        // No file, or an empty one, is not damage: the archivers keep their present values and
        // saving stays allowed.
        if (!bytes || bytes->empty())
        {
            return;
        }
        const std::vector<uint8_t> cipher = CorvaFramework::GZipUtility::UnZipBytes(*bytes);
        const std::vector<uint8_t> plain =
            CryptoUtility::AESDecryptData(cipher, CryptoUtility::Key(), CryptoUtility::IvKey());
        BinaryReader reader(plain);
        if (m_Archivers.empty())
        {
            return;
        }
        const int32_t head = reader.ReadInt32();
        // A head of 5 ends the load before any archiver is touched; 6 or more goes on.
        if (head < CompatibleMinVersion)
        {
            CDebug::LogWarning("archive version {0} is older than {1}; not read", head, CompatibleMinVersion);
            return;
        }
        for (std::size_t at = 0; at < m_Archivers.size(); ++at)
        {
            try
            {
                // The reader's position carries over to the next archiver, so each must consume
                // exactly the bytes it wrote.
                m_Archivers[at].second->SetArchiver(reader);
            }
            catch (const std::exception& e)
            {
                // Sections read before the damage stay; the damaged one, half read, and the rest go
                // back to their defaults.
                // The damage is the file's, not the code's: a bounded line without a stack.
                static CorvaFramework::ReceivedValueLine s_damaged;
                s_damaged.Error("archive load failed: section {0}: {1}", m_Archivers[at].first,
                                CorvaFramework::LogSafeText(e.what()));
                ResetFrom(at);
                SetAside(path);
                return;
            }
        }
    }
    catch (const std::exception& e)
    {
        // Failures in unzipping, deciphering or reading the version land here, before any archiver
        // has read, so nothing needs a reset.
        CDebug::LogException("archive load failed: ", e);
        SetAside(path);
    }
}

void ArchiverManager::SetAside(const std::string& path)
{
    namespace fs = std::filesystem;
    // The error_code overloads report file system errors without throwing, which matters because
    // this runs inside Load's catch blocks.
    std::error_code error;
    if (!fs::exists(path, error))
    {
        return;
    }
    // Tries archive.png.corrupt, then archive.png.corrupt1 up to archive.png.corrupt99, so files
    // set aside earlier are not overwritten.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string target = path + SetAsideSuffix;
        if (attempt > 0)
        {
            target += std::to_string(attempt);
        }
        if (fs::exists(target, error))
        {
            continue;
        }
        fs::rename(path, target, error);
        if (!error)
        {
            static CorvaFramework::ReceivedValueLine s_setAside;
            s_setAside.Error("unreadable archive set aside as {0}; sections read before the damage are kept",
                             target);
            return;
        }
        // Only a taken name leads to the next number; a failed rename ends the search.
        break;
    }
    // Reached after a failed rename or when all 100 names are taken.
    m_SaveRefused = true;
    CDebug::LogError("unreadable archive {0} could not be set aside; it is kept and not overwritten", path);
}

} // namespace CorvaGame
