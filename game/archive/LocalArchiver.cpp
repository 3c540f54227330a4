/*
 * Maps keys to byte blocks holding text, archived as a count followed by key and block pairs.
 * GetString and SetString go through GetData and SetData, which convert between text and bytes and
 * take the lock. That lock is recursive, so a thread already holding it can call in here.
 */
#include "game/archive/LocalArchiver.h"

#include <mutex>

#include "framework/config/ConfigFileManager.h"
#include "game/archive/ArchiveSection.h"

namespace CorvaGame
{

namespace
{
std::recursive_mutex& Lock()
{
    return CorvaFramework::ConfigFileManager::ArchiveLock();
}
} // namespace

void LocalArchiver::GetArchiver(CorvaFramework::BinaryWriter& writer)
{
    std::lock_guard guard(Lock());
    writer.WriteInt32(m_Datas.Count());
    for (const auto& [key, value] : m_Datas)
    {
        writer.WriteString(key);
        ArchiveSection::WriteBlock(writer, value);
    }
}

void LocalArchiver::SetArchiver(CorvaFramework::BinaryReader& reader)
{
    std::lock_guard guard(Lock());
    const int32_t count = reader.ReadInt32();
    for (int32_t i = 0; i < count; ++i)
    {
        std::string key = reader.ReadString();
        // A block without a value is skipped, so a key already in memory keeps its old one.
        // Loading merges; it does not clear first.
        if (auto value = ArchiveSection::ReadBlock(reader))
        {
            m_Datas.Set(std::move(key), std::move(*value));
        }
    }
}

void LocalArchiver::SetData(const std::string& key, const Boxed& value)
{
    if (key.empty())
    {
        return;
    }
    // Converted before locking, so the lock covers only the store.
    const std::string text = value.ToString();
    std::lock_guard guard(Lock());
    m_Datas.Set(key, std::vector<uint8_t>(text.begin(), text.end()));
}

Archiver::Boxed LocalArchiver::GetData(const std::string& key)
{
    std::lock_guard guard(Lock());
    const std::vector<uint8_t>* value = m_Datas.Find(key);
    if (value == nullptr)
    {
        return {};
    }
    // The bytes are copied out while the guard still holds, since `value` points into the
    // dictionary.
    return Boxed(std::string(value->begin(), value->end()));
}

void LocalArchiver::UnRemindPwd(const std::string& key)
{
    std::lock_guard guard(Lock());
    m_Datas.Remove(key);
}

void LocalArchiver::SetString(const std::string& key, const std::string& text)
{
    if (!key.empty())
    {
        SetData(key, Boxed(text));
    }
}

std::string LocalArchiver::GetString(const std::string& key)
{
    const Boxed value = GetData(key);
    const std::string* text = value.AsString();
    return text != nullptr ? *text : Empty;
}

} // namespace CorvaGame
