#include "platform/engine/EngineLog.h"
#include "tables/world.h"

bool mapDataPool::Add(const uint16_t& key, Row val)
{
    if (val)
    {
        keyNameToIdMap.TryAdd(val->KeyName, key);
    }
    return DictionaryDataPool::Add(key, std::move(val));
}

void mapDataPool::Clear()
{
    DictionaryDataPool::Clear();
    keyNameToIdMap.Clear();
}

mapDataPool::Row mapDataPool::GetMapByKeyName(const std::optional<std::string>& keyName) const
{
    if (!keyName)
    {
        return nullptr;
    }
    if (const uint16_t* id = keyNameToIdMap.Find(*keyName))
    {
        return Get(*id);
    }
    Platform::Engine::EngineLog::LogError("keyName: " + *keyName + "  is error");
    return nullptr;
}
