/*
 * Keeps a key-name map in step with the pet rows: each row is entered when its load is done, and
 * one name lookup reads the map while the other walks the rows.
 */
#include "tables/members/KeyNamePairs.h"
#include "tables/skills.h"

void petDataPool::Clear()
{
    DictionaryDataPoolEx::Clear();
    PetKeyNametoIdDic.Clear();
}

petDataPool::Row petDataPool::GetPetInfoByKeyName(const std::string& keyname) const
{
    return CorvaTables::KeyNamePairs::Find(*this, PetKeyNametoIdDic, keyname);
}

uint16_t petDataPool::GetPetIdByKeyName(const std::optional<std::string>& keyName) const
{
    if (!keyName)
    {
        return 0;
    }
    for (const uint16_t id : GetAllKey1s())
    {
        // One first key may hold several rows, so the name is compared within each group.
        for (const Row& row : GetByKey1(id))
        {
            if (row->KeyName == *keyName)
            {
                return row->Id;
            }
        }
    }
    return 0;
}

void petDataPool::OnItemLoadDone(const Row& row)
{
    DictionaryDataPoolEx::OnItemLoadDone(row);
    CorvaTables::KeyNamePairs::Enter(PetKeyNametoIdDic, *row);
}
