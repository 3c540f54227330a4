#include "tables/items.h"

#include <stdexcept>

void itemDataPool::Clear()
{
    DictionaryDataPool::Clear();
    ItemKeyNametoIdDic.Clear();
}

int32_t itemDataPool::GetIdByKeyName(const std::string& keyname) const
{
    const int32_t* id = ItemKeyNametoIdDic.Find(keyname);
    return id != nullptr ? *id : 0;
}

void itemDataPool::OnItemLoadDone(const Row& row)
{
    DictionaryDataPool::OnItemLoadDone(row);
    // A row that never got a key name (a keyed-form row whose map lacks "KeyName") has no entry to make:
    // the load pass reports it and ends there.
    if (row->KeyName.Absent())
    {
        throw std::invalid_argument("the row's key name is null");
    }
    ItemKeyNametoIdDic.Set(row->KeyName, static_cast<int32_t>(row->Id));
}
