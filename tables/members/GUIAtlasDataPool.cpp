#include "tables/presentation.h"

bool GUIAtlasDataPool::Has(const int32_t& key) const
{
    return extData.ContainsKey(key) || DictionaryDataPool::Has(key);
}

GUIAtlasDataPool::Row GUIAtlasDataPool::Get(const int32_t& key) const
{
    if (const Row* row = extData.Find(key))
    {
        return *row;
    }
    return DictionaryDataPool::Get(key);
}

bool GUIAtlasDataPool::TryGetValue(const int32_t& key, Row& row) const
{
    row = Get(key);
    return row != nullptr;
}

void GUIAtlasDataPool::AddExtData(int32_t key, Row row)
{
    extData.Set(key, std::move(row));
}

void GUIAtlasDataPool::RemoveExtData(int32_t key)
{
    extData.Remove(key);
}

void GUIAtlasDataPool::ClearExtData()
{
    extData.Clear();
}
