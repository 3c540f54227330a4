#pragma once
// Named text values kept across runs in the engine's preference store, each key prefixed with the
// application's package identifier. Main thread.

#include <string>

#include "framework/base/Singleton.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

class SystemEnvVariablesUtility : public Singleton<SystemEnvVariablesUtility>
{
public:
    // Sets the key prefix; start-up passes the package identifier before the first lookup.
    void Initialization(const std::string& key);
    // The value for key, read from the preference store once and then kept; "" when there is none.
    std::string GetString(const std::string& key);
    // Kept for this run; reaches the preference store only with Save.
    void SetString(const std::string& key, const std::string& value);
    // Writes every value of this run to the preference store and flushes it to disk.
    void Save();

private:
    std::string GenKey(const std::string& key) const;

    std::string m_Key = "tavrel";
    Platform::Runtime::OrderedDictionary<std::string, std::string> m_StringVariables;
};

} // namespace CorvaFramework
