/*
 * Keeps a key-name index beside the rows: loading enters names, clearing empties both, and a
 * lookup goes from name to keys to row.
 */
#include "tables/members/KeyNamePairs.h"
#include "tables/skills.h"

void guardDataPool::Clear()
{
    DictionaryDataPoolEx::Clear();
    GuardKeyNametoIdDic.Clear();
}

guardDataPool::Row guardDataPool::GetGuardInfoByKeyName(const std::string& keyname) const
{
    return CorvaTables::KeyNamePairs::Find(*this, GuardKeyNametoIdDic, keyname);
}

void guardDataPool::OnItemLoadDone(const Row& row)
{
    DictionaryDataPoolEx::OnItemLoadDone(row);
    CorvaTables::KeyNamePairs::Enter(GuardKeyNametoIdDic, *row);
}
