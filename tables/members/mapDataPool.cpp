#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "tables/world.h"

bool mapDataPool::Add(const uint16_t& key, Row val)
{
    // A text column holds no "missing" text, so a row that no form gave a key name carries the empty
    // one and is indexed under it like any other, rather than failing and ending its file's load.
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
    // The name comes from the server's enter-map notice or a table file: one safe, bounded line.
    static CorvaFramework::ReceivedValueLine s_unknownName;
    s_unknownName.Error("keyName: {0}  is error", CorvaFramework::LogSafeText(*keyName));
    return nullptr;
}
