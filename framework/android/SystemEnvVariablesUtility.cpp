#include "framework/android/SystemEnvVariablesUtility.h"

#include "platform/engine/Preferences.h"

namespace CorvaFramework
{

using Platform::Engine::Preferences;

void SystemEnvVariablesUtility::Initialization(const std::string& key)
{
    m_Key = key;
}

std::string SystemEnvVariablesUtility::GetString(const std::string& key)
{
    std::string generated = GenKey(key);
    if (const std::string* known = m_StringVariables.Find(generated))
    {
        return *known;
    }
    std::string value = Preferences::GetString(generated, "");
    m_StringVariables.Set(std::move(generated), value);
    return value;
}

void SystemEnvVariablesUtility::SetString(const std::string& key, const std::string& value)
{
    m_StringVariables.Set(GenKey(key), value);
}

void SystemEnvVariablesUtility::Save()
{
    for (const auto& [generated, value] : m_StringVariables)
    {
        Preferences::SetString(generated, value);
    }
    Preferences::Save();
}

std::string SystemEnvVariablesUtility::GenKey(const std::string& key) const
{
    return m_Key + "_" + key;
}

} // namespace CorvaFramework
