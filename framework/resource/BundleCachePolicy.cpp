/*
 * Keeps a last-use time and a size for each recorded bundle, in one list per cache type, and
 * releases those left idle. AddCache files an entry, UpdateCacheTime renews it and ModifyCacheType
 * moves it to another list, while ClearCache walks one list and has the bundle module unload what
 * is no longer used. m_CacheInfoFinder tells which type a key is filed under, so it has to change
 * together with the lists.
 */
#include "framework/resource/BundleCachePolicy.h"

#include "framework/resource/BundleModule.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
float Now()
{
    return static_cast<float>(Platform::Engine::Time::GameTime());
}
} // namespace

void BundleCachePolicy::CacheInfo::Reset()
{
    Type = CacheType::Normal;
    Key = 0;
    UseTime = 0.0f;
    BytesLength = 0;
}

CacheType BundleCachePolicy::GetCacheType(int32_t key) const
{
    const auto found = m_CacheInfoFinder.find(key);
    return found == m_CacheInfoFinder.end() ? CacheType::None : found->second;
}

void BundleCachePolicy::AddCache(CacheType type, int32_t key, int64_t size)
{
    auto info = m_Pool.Create();
    info->Type = type;
    info->Key = key;
    info->UseTime = Now();
    // A negative size is recorded as 0; cast directly, -1 would become a huge unsigned count and
    // spoil ClearCache's total.
    info->BytesLength = size > 0 ? static_cast<uint64_t>(size) : 0;
    std::lock_guard guard(m_CacheInfosLock);
    m_CacheInfos[type].push_back(std::move(info));
    m_CacheInfoFinder[key] = type;
}

// Renews every entry of the key in that type's list; a type without a list is ignored.
void BundleCachePolicy::UpdateCacheTime(CacheType type, int32_t key)
{
    std::lock_guard guard(m_CacheInfosLock);
    const auto list = m_CacheInfos.find(type);
    if (list == m_CacheInfos.end())
    {
        return;
    }
    const float now = Now();
    for (auto it = list->second.rbegin(); it != list->second.rend(); ++it)
    {
        if ((*it)->Key == key)
        {
            (*it)->UseTime = now;
        }
    }
}

void BundleCachePolicy::ModifyCacheType(int32_t key, CacheType type)
{
    const CacheType recorded = GetCacheType(key);
    if (recorded == type)
    {
        return;
    }
    // An unknown key is looked up as None and normally ends here, as no list exists for it.
    const auto list = m_CacheInfos.find(recorded);
    if (list == m_CacheInfos.end())
    {
        return;
    }
    auto& entries = list->second;
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        if ((*it)->Key == key)
        {
            // The entry's own type moves with it: the sweep reads it, and an entry that kept `Depend`
            // in another type's list would never be released outside the strict model.
            (*it)->Type = type;
            // Adding a list to the map leaves the reference to the old list valid, and the two
            // types differ, so the iterator still points at the moved-from slot to erase.
            m_CacheInfos[type].push_back(std::move(*it));
            entries.erase(it);
            break;
        }
    }
    m_CacheInfoFinder[key] = type;
}

// Returns the bytes released; Manual entries are not swept. An entry must be idle for longer than
// idleSeconds: used at 100 with a limit of 60, it stays at 160 and qualifies at 161.
uint64_t BundleCachePolicy::ClearCache(CacheType type, float idleSeconds)
{
    if (type == CacheType::Manual)
    {
        return 0;
    }
    const auto list = m_CacheInfos.find(type);
    if (list == m_CacheInfos.end())
    {
        return 0;
    }
    auto& entries = list->second;
    const float now = Now();
    uint64_t bytes = 0;
    for (std::size_t i = entries.size(); i-- > 0;)
    {
        if (i >= entries.size())
        {
            continue; // an unload below removed entries behind us
        }
        // The copy keeps the entry alive when it is erased from the list below.
        const std::shared_ptr<CacheInfo> entry = entries[i];
        std::string error;
        std::shared_ptr<BundleObject> bundle;
        if (!(entry->UseTime < now - idleSeconds) ||
            m_Module.TryGetBundle(entry->Key, error, bundle) != Bundle_Operation_Result::Sucessed || !bundle ||
            m_Module.IsBundleUse(entry->Key))
        {
            continue;
        }
        if (entry->Type != CacheType::Depend || m_Module.IsStrictModel())
        {
            // The flag is up only during the attempt and is taken back if the bundle stays.
            bundle->ReleaseByCache = true;
            bool removed = false;
            if (bundle->RefCount() == 1)
            {
                removed = m_Module.UnloadBundleInternal(entry->Key);
                m_Module.UnloadDependencies(entry->Key, removed);
            }
            if (removed)
            {
                bytes += entry->BytesLength;
                // Searched again rather than erased by index, because the unload calls may have
                // shifted the list.
                const auto at = std::find(entries.begin(), entries.end(), entry);
                if (at != entries.end())
                {
                    entries.erase(at);
                }
                m_CacheInfoFinder.erase(entry->Key);
                m_Pool.Delete(entry);
            }
            else
            {
                bundle->ReleaseByCache = false;
            }
        }
        else if (bundle->RefCount() == 1)
        {
            // Outside the strict model a Depend bundle is only counted here, not released, so the
            // result can exceed what was really freed.
            bytes += entry->BytesLength;
        }
    }
    return bytes;
}

std::size_t BundleCachePolicy::EntryCount(CacheType type) const
{
    std::lock_guard guard(m_CacheInfosLock);
    const auto list = m_CacheInfos.find(type);
    return list == m_CacheInfos.end() ? 0 : list->second.size();
}

} // namespace CorvaFramework
