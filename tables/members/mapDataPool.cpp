#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "tables/world.h"

bool mapDataPool::Add(const uint16_t& key, Row val)
{
    // A row that no form gave a key name (a short text line, a keyed map without the entry) is indexed
    // under the empty text it reads as, like any other row. Refusing it with an error instead would end
    // its file's load and lose every map row after it, so no later map could be entered.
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
