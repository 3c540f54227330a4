/*
 * Layers extension rows over the loaded ones: lookups ask the extension map first, then the base
 * pool.
 */
#include "tables/settings_game.h"

bool SpriteAnimSettingDataPool::Has(const std::string& key) const
{
    return m_ExtData.ContainsKey(key) || DictionaryDataPool::Has(key);
}

SpriteAnimSettingDataPool::Row SpriteAnimSettingDataPool::Get(const std::string& key) const
{
    const Row* extension = m_ExtData.Find(key);
    return extension != nullptr ? *extension : DictionaryDataPool::Get(key);
}

bool SpriteAnimSettingDataPool::TryGetValue(const std::string& key, Row& row) const
{
    // The caller's row is overwritten on a miss too, with null, so no earlier value survives a
    // failed lookup.
    row = Get(key);
    return row != nullptr;
}

void SpriteAnimSettingDataPool::AddExtData(const std::string& key, Row row)
{
    m_ExtData.Set(key, std::move(row));
}

void SpriteAnimSettingDataPool::RemoveExtData(const std::string& key)
{
    m_ExtData.Remove(key);
}

void SpriteAnimSettingDataPool::ClearExtData()
{
    m_ExtData.Clear();
}
