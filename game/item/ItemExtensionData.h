#pragma once
// The kind-specific data of an item, decoded from the extension bytes of its server record. Each record
// is a plain holder of public fields, filled by Create from a fixed little-endian layout and pooled per
// class. A block shorter than its layout makes Create throw CorvaFramework::WireReadError; bytes after the
// last field are ignored.

#include "framework/utility/PooledRecord.h"
#include "game/item/InlineList.h"
#include "game/item/ItemDefine.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace CorvaGame
{

class ItemExtensionReader;

// Create and Clean of every extension record: the record comes from its class's pool (m_Pools) and goes
// back there as it is, since the next Create reads every field again.
template <class T> class PooledExtension : public CorvaFramework::PooledRecord<T>
{
public:
    static CorvaFramework::ObjectPool<T>& Pool() { return T::m_Pools(); }
    static std::shared_ptr<T> Create(std::span<const uint8_t> ext_data);
};

// Equipment, 134 bytes.
class Equip : public PooledExtension<Equip>
{
public:
    static constexpr size_t ByteSize = 134;
    static CorvaFramework::ObjectPool<Equip>& m_Pools();

    uint16_t Durable = 0;
    uint16_t MaxDurable = 0;
    int32_t Att1 = 0;
    int32_t Att2 = 0;
    uint8_t EnhanceLevel = 0;
    uint8_t RefineLevel = 0;
    uint8_t SlotNum = 0;
    InlineList<uint16_t, ItemDataLimits::MAX_ADD_ATT> AddAttId;
    InlineList<int32_t, ItemDataLimits::MAX_ADD_ATT> AddAtt; // same order
    uint8_t DrillNum = 0;
    InlineList<uint16_t, ItemDataLimits::MAX_GEM_HOLE> GemId; // 0 = none
    InlineList<int32_t, ItemDataLimits::MAX_GEM_HOLE> GemAtt1;
    InlineList<int32_t, ItemDataLimits::MAX_GEM_HOLE> GemAtt2;
    uint16_t EnchantAttId = 0;
    int32_t EnchantValue = 0;
    uint16_t luckey = 0;
    uint16_t SkillRandom = 0;
    InlineList<uint16_t, ItemDataLimits::MAX_SKILL_NUM> Skill1; // 0 = empty
    InlineList<uint16_t, ItemDataLimits::MAX_SKILL_NUM> Skill2; // 0 = empty

private:
    friend class PooledExtension<Equip>;
    void Read(ItemExtensionReader& reader);
};

// Ordinary consumables, 8 bytes.
class Consumable : public PooledExtension<Consumable>
{
public:
    static constexpr size_t ByteSize = 8;
    static CorvaFramework::ObjectPool<Consumable>& m_Pools();

    int32_t Att1 = 0;
    int32_t Att2 = 0;

private:
    friend class PooledExtension<Consumable>;
    void Read(ItemExtensionReader& reader);
};

// Materials, 8 bytes.
class ItemMaterial : public PooledExtension<ItemMaterial>
{
public:
    static constexpr size_t ByteSize = 8;
    static CorvaFramework::ObjectPool<ItemMaterial>& m_Pools();

    int32_t Att1 = 0;
    int32_t Att2 = 0;

private:
    friend class PooledExtension<ItemMaterial>;
    void Read(ItemExtensionReader& reader);
};

// Quest items, 8 bytes.
class TaskData : public PooledExtension<TaskData>
{
public:
    static constexpr size_t ByteSize = 8;
    static CorvaFramework::ObjectPool<TaskData>& m_Pools();

    int32_t Att1 = 0;
    int32_t Att2 = 0;

private:
    friend class PooledExtension<TaskData>;
    void Read(ItemExtensionReader& reader);
};

// Treasure maps, 8 bytes: where to dig.
class Surprise : public PooledExtension<Surprise>
{
public:
    static constexpr size_t ByteSize = 8;
    static CorvaFramework::ObjectPool<Surprise>& m_Pools();

    uint16_t map_id = 0;
    uint16_t x = 0;
    uint16_t y = 0; // compared with the role's logic z
    uint16_t trigger_index = 0;

private:
    friend class PooledExtension<Surprise>;
    void Read(ItemExtensionReader& reader);
};

// Consumables that give a pet, 20 bytes.
class MailPetData : public PooledExtension<MailPetData>
{
public:
    static constexpr size_t ByteSize = 20;
    static CorvaFramework::ObjectPool<MailPetData>& m_Pools();

    uint16_t id = 0;
    uint16_t bound = 0;
    uint32_t level = 0;
    uint32_t fight = 0;
    uint32_t now_star = 0;
    uint32_t max_star = 0;

private:
    friend class PooledExtension<MailPetData>;
    void Read(ItemExtensionReader& reader);
};

// Flight flags, 342 bytes: nine teleport marks stored column by column.
class Flight : public PooledExtension<Flight>
{
public:
    static constexpr size_t ByteSize = 342;
    static CorvaFramework::ObjectPool<Flight>& m_Pools();

    std::vector<std::string> Name; // MAX_FLIGHT_MARK, each from a 32-byte GB2312 field, padding kept
    std::vector<uint16_t> MapId;   // MAX_FLIGHT_MARK
    std::vector<uint16_t> X;       // MAX_FLIGHT_MARK
    std::vector<uint16_t> Y;       // MAX_FLIGHT_MARK

private:
    friend class PooledExtension<Flight>;
    void Read(ItemExtensionReader& reader);
};

} // namespace CorvaGame
