#include "tables/items.h"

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
    // A row's texts are never unset, so a keyed-form row without "KeyName" enters the text it kept
    // instead of failing the load; no loader reads keyed table files.
    ItemKeyNametoIdDic.Set(row->KeyName, static_cast<int32_t>(row->Id));
}
