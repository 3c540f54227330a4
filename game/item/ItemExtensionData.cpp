#include "game/item/ItemExtensionData.h"

#include "game/item/ItemDefine.h"
#include "game/item/ItemExtensionReader.h"
#include "game/item/ItemPools.h"

namespace CorvaGame
{

template <class T> std::shared_ptr<T> PooledExtension<T>::Create(std::span<const uint8_t> ext_data)
{
    std::shared_ptr<T> record = CorvaFramework::PooledRecord<T>::Create();
    try
    {
        ItemExtensionReader reader(ext_data);
        record->Read(reader);
    }
    catch (...)
    {
        Pool().Delete(std::move(record));
        throw;
    }
    return record;
}

template class PooledExtension<Equip>;
template class PooledExtension<Consumable>;
template class PooledExtension<ItemMaterial>;
template class PooledExtension<TaskData>;
template class PooledExtension<Surprise>;
template class PooledExtension<MailPetData>;
template class PooledExtension<Flight>;

namespace
{

constexpr size_t AddAtts = ItemDataLimits::MAX_ADD_ATT;
constexpr size_t GemHoles = ItemDataLimits::MAX_GEM_HOLE;
constexpr size_t Skills = ItemDataLimits::MAX_SKILL_NUM;
constexpr size_t Marks = ItemDataLimits::MAX_FLIGHT_MARK;
constexpr size_t NameBytes = ItemDataLimits::MAX_NAME_LENGTH;

void ReadAttPair(ItemExtensionReader& reader, int32_t& att1, int32_t& att2)
{
    att1 = reader.Read<int32_t>();
    att2 = reader.Read<int32_t>();
}

} // namespace

// ---- pools ---------------------------------------------------------------------------------------------

CorvaFramework::ObjectPool<Equip>& Equip::m_Pools()
{
    return ItemPools::State().equip;
}
CorvaFramework::ObjectPool<Consumable>& Consumable::m_Pools()
{
    return ItemPools::State().consumable;
}
CorvaFramework::ObjectPool<ItemMaterial>& ItemMaterial::m_Pools()
{
    return ItemPools::State().itemMaterial;
}
CorvaFramework::ObjectPool<TaskData>& TaskData::m_Pools()
{
    return ItemPools::State().taskData;
}
CorvaFramework::ObjectPool<Surprise>& Surprise::m_Pools()
{
    return ItemPools::State().surprise;
}
CorvaFramework::ObjectPool<MailPetData>& MailPetData::m_Pools()
{
    return ItemPools::State().mailPetData;
}
CorvaFramework::ObjectPool<Flight>& Flight::m_Pools()
{
    return ItemPools::State().flight;
}

// ---- layouts -------------------------------------------------------------------------------------------

void Equip::Read(ItemExtensionReader& reader)
{
    Durable = reader.Read<uint16_t>();
    MaxDurable = reader.Read<uint16_t>();
    Att1 = reader.Read<int32_t>();
    Att2 = reader.Read<int32_t>();
    EnhanceLevel = reader.Read<uint8_t>();
    RefineLevel = reader.Read<uint8_t>();
    SlotNum = reader.Read<uint8_t>();
    reader.Skip(1);
    reader.ReadArray(AddAttId, AddAtts);
    reader.ReadArray(AddAtt, AddAtts);
    DrillNum = reader.Read<uint8_t>();
    reader.Skip(1);
    reader.ReadArray(GemId, GemHoles);
    reader.ReadArray(GemAtt1, GemHoles);
    reader.ReadArray(GemAtt2, GemHoles);
    EnchantAttId = reader.Read<uint16_t>();
    EnchantValue = reader.Read<int32_t>(); // right after the uint16, not 4-aligned
    luckey = reader.Read<uint16_t>();
    SkillRandom = reader.Read<uint16_t>();
    reader.ReadArray(Skill1, Skills);
    reader.ReadArray(Skill2, Skills);
}

void Consumable::Read(ItemExtensionReader& reader)
{
    ReadAttPair(reader, Att1, Att2);
}

void ItemMaterial::Read(ItemExtensionReader& reader)
{
    ReadAttPair(reader, Att1, Att2);
}

void TaskData::Read(ItemExtensionReader& reader)
{
    ReadAttPair(reader, Att1, Att2);
}

void Surprise::Read(ItemExtensionReader& reader)
{
    map_id = reader.Read<uint16_t>();
    x = reader.Read<uint16_t>();
    y = reader.Read<uint16_t>();
    trigger_index = reader.Read<uint16_t>();
}

void MailPetData::Read(ItemExtensionReader& reader)
{
    id = reader.Read<uint16_t>();
    bound = reader.Read<uint16_t>();
    level = reader.Read<uint32_t>();
    fight = reader.Read<uint32_t>();
    now_star = reader.Read<uint32_t>();
    max_star = reader.Read<uint32_t>();
}

void Flight::Read(ItemExtensionReader& reader)
{
    Name.resize(Marks);
    for (std::string& name : Name)
    {
        name = reader.ReadFixedText(NameBytes);
    }
    reader.ReadArray(MapId, Marks);
    reader.ReadArray(X, Marks);
    reader.ReadArray(Y, Marks);
}

} // namespace CorvaGame
