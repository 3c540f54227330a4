/*
 * Keeps feature managers in two stages: a class-wide table filled by RegisterFeature, and the
 * registry of this instance, filled from that table at initialization. Starting initializes the
 * managers, collects their script names, loads the scripts and waits across frames until each one
 * has reported back. Features must therefore be registered before OnInitialization runs to take
 * part.
 */
#include "game/app/LogicDataManager.h"

#include "framework/base/ClassStatic.h"
#include "framework/config/PathType.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"

#include <algorithm>
#include <map>

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{
constexpr std::string_view kLuaExt = ".lua";

struct Features
{
    struct Entry
    {
        std::string name;
        LogicDataManager::Feature instance;
    };
    // The key is the start place, so walking the map gives the start order, and a place has one
    // holder.
    std::map<int, Entry> byPlace;
};

Features& AllFeatures()
{
    return CorvaFramework::ClassStatic<Features>();
}

bool EndsWithLua(const std::string& name)
{
    // The length test comes first, as the subtraction would wrap round for a shorter name.
    return name.size() >= kLuaExt.size() &&
           name.compare(name.size() - kLuaExt.size(), kLuaExt.size(), kLuaExt) == 0;
}
} // namespace

bool LogicDataManager::Add(const std::string& name, IBaseDataManager& manager)
{
    // Only the address is kept, so the manager must outlive its entry here.
    if (!m_Datas.TryAdd(name, &manager))
    {
        CDebug::LogError("LogicDataManager: {0} is registered already", name);
        return false;
    }
    return true;
}

bool LogicDataManager::RegisterFeature(const std::string& name, int place, Feature instance)
{
    auto& byPlace = AllFeatures().byPlace;
    if (place < 1 || !instance)
    {
        CDebug::LogError("LogicDataManager: {0} is not a feature manager", name);
        return false;
    }
    // The same name may ask for its own place again; that replaces the entry and is no conflict.
    if (const auto held = byPlace.find(place); held != byPlace.end() && held->second.name != name)
    {
        CDebug::LogError("LogicDataManager: {0} asks for start place {1}, which {2} holds", name, place,
                         held->second.name);
        return false;
    }
    // Frees the old place when a feature moves: one held at 3 and registered again at 5 leaves 3
    // open.
    UnregisterFeature(name);
    byPlace[place] = {name, std::move(instance)};
    return true;
}

void LogicDataManager::UnregisterFeature(const std::string& name)
{
    std::erase_if(AllFeatures().byPlace, [&](const auto& entry) { return entry.second.name == name; });
}

std::vector<std::string> LogicDataManager::FeatureOrder()
{
    std::vector<std::string> names;
    for (const auto& [place, entry] : AllFeatures().byPlace)
    {
        names.push_back(entry.name);
    }
    return names;
}

// The handed-over feature managers, by their places.
bool LogicDataManager::OnInitialization()
{
    for (const auto& [place, entry] : AllFeatures().byPlace)
    {
        // The instance function is called only now, not at registration. A name already taken is
        // logged by Add and the loop goes on.
        Add(entry.name, entry.instance());
    }
    return true;
}

Platform::Routine LogicDataManager::OnStart()
{
    m_Scripts.clear();
    for (const auto& [name, manager] : m_Datas.Snapshot())
    {
        // Comes before the script name is read, so a name set during Initialization still counts.
        manager->Initialization();
        if (!manager->LogicScript().empty())
        {
            m_Scripts.push_back(manager->LogicScript());
        }
    }
    co_await Create();
}

Platform::Routine LogicDataManager::Create()
{
    // Must be zero before the first load, since a script already present is counted during the
    // loop below.
    m_CurrentLoadScriptCount = 0;
    // A copy: a load that reports at once must not see the list change under it.
    const std::vector<std::string> scripts = m_Scripts;
    for (const std::string& script : scripts)
    {
        LoadScript(script);
    }
    const auto total = static_cast<int32_t>(scripts.size());
    while (m_CurrentLoadScriptCount < total)
    {
        co_await Platform::NextFrame{};
    }
}

void LogicDataManager::LoadScript(std::string scriptName)
{
    if (!EndsWithLua(scriptName))
    {
        scriptName += kLuaExt;
    }
    auto& files = CorvaFramework::LuaFileManager::Instance();
    if (files.HasFile(scriptName))
    {
        // Reports under the name without its ending: "Bag" becomes "Bag.lua" for the lookup and
        // "Bag" again here.
        OnLoadScript(scriptName.substr(0, scriptName.size() - kLuaExt.size()), "");
        return;
    }
    files.Load(
        scriptName,
        [this](const std::string& script, const std::string& error) { OnLoadScript(script, error); },
        CorvaFramework::PathType::Script, true);
}

void LogicDataManager::OnLoadScript(const std::string& scriptName, const std::string& error)
{
    // Counted before the error test, because a failed script must count too; otherwise Create
    // would wait for it forever.
    ++m_CurrentLoadScriptCount;
    if (!error.empty())
    {
        return;
    }
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        // The script has to be loaded before its Main can be called by name, as in "Bag.Main".
        lua->RequireScript(scriptName);
        lua->CallFunction(scriptName + ".Main");
    }
}

void LogicDataManager::Clear()
{
    for (const auto& entry : m_Datas.Snapshot())
    {
        // The script side clears first, while the manager's own data is still there to read.
        entry.second->CallFunction("OnClear");
        entry.second->Clear();
    }
}

} // namespace CorvaGame
