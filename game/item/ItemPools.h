#pragma once
// The class-wide pools of the item records, their server-record copies and the seven extension records,
// in one state object that tests put back to new between cases. Each keeps at most its cap of idle
// records and takes room only as records come back.

#include "framework/utility/ObjectPool.h"

namespace CorvaGame
{

class ItemData;
class m_ITEM_INFO;
class Equip;
class Consumable;
class ItemMaterial;
class Surprise;
class TaskData;
class MailPetData;
class Flight;

class ItemPools
{
public:
    static constexpr int MaxIdle = 500;
    static constexpr int MaxIdleTaskData = 50;

    CorvaFramework::ObjectPool<ItemData> itemData;
    CorvaFramework::ObjectPool<m_ITEM_INFO> itemInfo;
    CorvaFramework::ObjectPool<Equip> equip{MaxIdle};
    CorvaFramework::ObjectPool<Consumable> consumable{MaxIdle};
    CorvaFramework::ObjectPool<ItemMaterial> itemMaterial{MaxIdle};
    CorvaFramework::ObjectPool<Surprise> surprise{MaxIdle};
    CorvaFramework::ObjectPool<TaskData> taskData{MaxIdleTaskData};
    CorvaFramework::ObjectPool<MailPetData> mailPetData{MaxIdle};
    CorvaFramework::ObjectPool<Flight> flight{MaxIdle};

    ItemPools();

    // The current pools, made on first use. Every record's new and return goes through here.
    static ItemPools& State() { return s_Current != nullptr ? *s_Current : Make(); }
    // Fresh, empty pools; records still held elsewhere stay valid and are simply no longer pooled.
    static void ResetState();

private:
    static ItemPools& Make();
    static inline ItemPools* s_Current = nullptr;
};

} // namespace CorvaGame
