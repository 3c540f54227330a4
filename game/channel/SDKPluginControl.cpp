/*
 * Turns a channel row's split parameter text into plugin fields and keeps the table of factories
 * that plugins are made from. SetParams walks the list and hands its index by reference to the two
 * parse helpers, which step it onto the value they read. SDKPluginRegistry has to be filled
 * through Register and RegisterScriptPlugin first; until then Create and CreateScriptPlugin give
 * null and HasScript gives false.
 */
#include "game/channel/SDKPluginControl.h"

#include "platform/runtime/NumberText.h"
#include "tables/members/OEMServerList.h"

namespace CorvaGame
{

std::string_view SDKPluginTypeName(SDKPluginType type)
{
    // Each kind from 0 up to Count needs a text here. CreatePlugin searches the row's first piece
    // for this name, and a search for an empty text matches at once, so an unnamed kind would
    // claim script names too.
    switch (type)
    {
    case SDKPluginType::AggregatorSDKPlugin:
        return "AggregatorSDKPlugin";
    case SDKPluginType::SmallSevenSDKPlugin:
        return "SmallSevenSDKPlugin";
    case SDKPluginType::SYSSDKPlugin:
        return "SYSSDKPlugin";
    case SDKPluginType::UsageAnalyticsSdkPlugin:
        return "UsageAnalyticsSdkPlugin";
    case SDKPluginType::GameAnalyticsSdkPlugin:
        return "GameAnalyticsSdkPlugin";
    case SDKPluginType::DualAnalyticsSdkPlugin:
        return "DualAnalyticsSdkPlugin";
    case SDKPluginType::None:
    case SDKPluginType::Count:
        break;
    }
    return {};
}

void SDKPluginControl::SetParams(const std::vector<std::string>& paras)
{
    // A key takes the element after it as its value, which is never read as a key itself.
    for (size_t i = 0; i < paras.size(); ++i)
    {
        // For {"X", "ProductCode", "abc", "platform", "p"}, "X" matches no key, index 1 stores
        // "abc" and moves i to 2, and the loop goes on at 3 with "platform". An unknown key does
        // not skip its value, so that value is then compared as a key.
        const std::string& key = paras[i];
        if (key == "ProductCode")
            ParseOutString(paras, i, m_ProductCode);
        else if (key == "ProductKey")
            ParseOutLong(paras, i, m_ProductKey);
        else if (key == "Callback_Key")
            ParseOutLong(paras, i, m_Callback_Key);
        else if (key == "Md5_Key")
            ParseOutString(paras, i, m_Md5_Key);
        else if (key == "Callback_Url")
            ParseOutString(paras, i, m_Callback_Url);
        else if (key == "platform")
            ParseOutString(paras, i, m_PlatformName);
        else if (key == "UsageAppKey")
            ParseOutString(paras, i, m_UsageAppKey);
        else if (key == "ShareParas")
            ParseOutString(paras, i, m_ShareParas);
        else if (key == "ChannelName")
            ParseOutString(paras, i, m_ChannelName);
        else if (key == "GameAnalyticsAppKey")
            ParseOutString(paras, i, m_GameAnalyticsAppKey);
        else if (key == "AdTrackAppKey")
            ParseOutString(paras, i, m_AdTrackKey);
    }
}

namespace
{

// The operator's agent id, "0" without one. Built as a new string and moved in: assigning the literal
// in place makes GCC's -Wrestrict see an overlapping copy that cannot happen.
std::string OemAgentId()
{
    const OEMServerListDataPool::Row oem = OEMServerListDataPool::Instance().Oem();
    const std::string* value = oem != nullptr ? oem->Value(OEMServerList::BaseKey::config_agentid) : nullptr;
    return value != nullptr ? *value : std::string("0");
}

} // namespace

void SDKPluginControl::GetAgentId()
{
    m_agentId = OemAgentId();
}

void SDKPluginControl::ParseOutString(const std::vector<std::string>& paras, size_t& index,
                                      std::string& target)
{
    // The index moves even when no value follows. A key that ends the list leaves its field as it
    // was, and the caller's loop then stops.
    ++index;
    if (index < paras.size())
        target = paras[index];
}

void SDKPluginControl::ParseOutLong(const std::vector<std::string>& paras, size_t& index, int64_t& target)
{
    ++index;
    if (index >= paras.size())
        return;
    int64_t value = 0;
    // "12" stores 12 and "abc" stores 0, while a key without a following element keeps the old
    // number.
    target = Platform::Runtime::TryParse(paras[index], value) ? value : 0;
}

SDKPluginRegistry& SDKPluginRegistry::Instance()
{
    static SDKPluginRegistry registry;
    return registry;
}

void SDKPluginRegistry::Register(const std::string& fullName, Factory factory)
{
    // A second registration under the same name replaces the first.
    m_Factories[fullName] = std::move(factory);
}

void SDKPluginRegistry::RegisterScriptPlugin(ScriptCheck hasScript, ScriptFactory factory)
{
    m_HasScript = std::move(hasScript);
    m_ScriptFactory = std::move(factory);
}

std::unique_ptr<SDKPluginControl> SDKPluginRegistry::Create(const std::string& fullName) const
{
    const auto found = m_Factories.find(fullName);
    // The factory itself is tested because calling an empty std::function throws.
    return found != m_Factories.end() && found->second ? found->second() : nullptr;
}

bool SDKPluginRegistry::HasScript(const std::string& scriptName) const
{
    return m_HasScript && m_HasScript(scriptName);
}

std::unique_ptr<SDKPluginControl> SDKPluginRegistry::CreateScriptPlugin(const std::string& scriptName) const
{
    return m_ScriptFactory ? m_ScriptFactory(scriptName) : nullptr;
}

} // namespace CorvaGame
