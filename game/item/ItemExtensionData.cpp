/*
 * Fills the item extension records from raw bytes. Create takes a record from its class's pool,
 * wraps the bytes in an ItemExtensionReader and lets the class's private Read assign the fields.
 * The layouts carry no tags or lengths between fields, so the order and width of the reads alone
 * decide which bytes reach which field. Equip tries to take its whole block and decode it without
 * further checks; the other classes go through the bounded reader for each field.
 */
#include "game/item/ItemExtensionData.h"

#include "game/item/ItemDefine.h"
#include "game/item/ItemExtensionReader.h"
#include "game/item/ItemPools.h"

#include <cstring>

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
        // A failed Read leaves the record partly filled; it goes back to the pool here, and the
        // caller gets the exception instead of a half-decoded item.
        Pool().Delete(std::move(record));
        throw;
    }
    return record;
}

// Create is defined in this source file, so other files link against these instantiations; a new
// record class needs its own line here.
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

// Two statements fix the order, Att1 from bytes 0 to 3 and Att2 from bytes 4 to 7.
void ReadAttPair(ItemExtensionReader& reader, int32_t& att1, int32_t& att2)
{
    att1 = reader.Read<int32_t>();
    att2 = reader.Read<int32_t>();
}

// The reads of ItemExtensionReader over bytes already checked to hold the whole layout.
class CheckedLayout
{
public:
    explicit CheckedLayout(std::span<const uint8_t> bytes) : m_At(bytes.data()) {}

    template <class T> T Read()
    {
        T value;
        // The copy works at any alignment, which EnchantValue at offset 106 needs. It keeps the
        // bytes in host order, so it matches the layout on a little-endian host.
        std::memcpy(&value, m_At, sizeof(T));
        m_At += sizeof(T);
        return value;
    }
    template <class List> void ReadArray(List& out, size_t count)
    {
        out.resize(count);
        for (auto& value : out)
        {
            value = Read<typename List::value_type>();
        }
    }
    void Skip(size_t count) { m_At += count; }

private:
    const uint8_t* m_At;
};

// One field list serves both readers, so the checked and the unchecked path cannot drift apart.
// Any type with Read, ReadArray and Skip will do.
template <class Reader> void ReadEquip(Equip& e, Reader& reader)
{
    e.Durable = reader.template Read<uint16_t>();
    e.MaxDurable = reader.template Read<uint16_t>();
    e.Att1 = reader.template Read<int32_t>();
    e.Att2 = reader.template Read<int32_t>();
    e.EnhanceLevel = reader.template Read<uint8_t>();
    e.RefineLevel = reader.template Read<uint8_t>();
    e.SlotNum = reader.template Read<uint8_t>();
    // Offset 15 holds no field; without this step AddAttId would start one byte early instead of
    // at 16.
    reader.Skip(1);
    reader.ReadArray(e.AddAttId, AddAtts);
    reader.ReadArray(e.AddAtt, AddAtts);
    e.DrillNum = reader.template Read<uint8_t>();
    reader.Skip(1);
    reader.ReadArray(e.GemId, GemHoles);
    reader.ReadArray(e.GemAtt1, GemHoles);
    reader.ReadArray(e.GemAtt2, GemHoles);
    e.EnchantAttId = reader.template Read<uint16_t>();
    e.EnchantValue = reader.template Read<int32_t>(); // right after the uint16, not 4-aligned
    e.luckey = reader.template Read<uint16_t>();
    e.SkillRandom = reader.template Read<uint16_t>();
    reader.ReadArray(e.Skill1, Skills);
    reader.ReadArray(e.Skill2, Skills);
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

// A whole block, as the server sends it, is checked once; a short one is read field by field, which fails
// at the first field that does not fit.
void Equip::Read(ItemExtensionReader& reader)
{
    // Ties the field widths to ByteSize: 16 bytes up to AddAttId, 36 for the added attributes, 2
    // around DrillNum, 50 for gems, 10 from EnchantAttId to SkillRandom and 20 for skills make
    // 134. The unchecked path relies on this sum, so change it together with ReadEquip.
    static_assert(2 + 2 + 4 + 4 + 1 + 1 + 1 + 1 + AddAtts * 6 + 1 + 1 + GemHoles * 10 + 2 + 4 + 2 + 2 +
                      Skills * 4 ==
                  ByteSize);
    if (const auto block = reader.TakeWhole(ByteSize))
    {
        CheckedLayout checked(*block);
        ReadEquip(*this, checked);
        return;
    }
    // TakeWhole consumed nothing, so this starts at the first field. A block of 20 bytes fills two
    // elements of AddAttId and throws on the third.
    ReadEquip(*this, reader);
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
    // The names take 9 * 32 = 288 bytes and the three columns 18 each, 342 in all. A name cut
    // short does not throw, so a block of 100 bytes gives three full names, one of 4 bytes and
    // five from no bytes, and fails only at MapId.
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
