/*
 * Prepares the launcher's tables and loads the start-up set from a content folder.
 * RegisterLauncherTables installs hooks that read the boot record and the operator document when
 * they are called, so they can be installed before those tables have rows. LoadStartUpTables then
 * gathers the pools of three lists, adds the client version pool and feeds them one by one to
 * LoadFromContent.
 */
#include "tables/startup/StartUpTables.h"

#include <vector>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetHooks.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"

namespace CorvaTables
{

namespace
{

constexpr std::string_view kParentSteps = "../../";

std::optional<std::vector<CorvaFramework::OEMServerIPEntry>> OemAddressBook()
{
    // No document gives nullopt, while a document without addresses gives an empty list, so the
    // caller can tell the two apart.
    const auto oem = OEMServerListDataPool::Instance().Oem();
    if (!oem)
        return std::nullopt;
    std::vector<CorvaFramework::OEMServerIPEntry> entries;
    entries.reserve(oem->IPData.size());
    for (const auto& ip : oem->IPData)
        entries.push_back({ip.id.value_or(std::string()), ip.ip_ports});
    return entries;
}

// True when the table had a file.
bool LoadFromContent(CorvaFramework::IDataPool& pool, const std::string& contentFolder)
{
    // A pool path of "../../Config/a.xml" is read from contentFolder + "/Config/a.xml"; a path
    // without that prefix is appended whole.
    std::string relative = pool.Path();
    if (relative.starts_with(kParentSteps))
        relative.erase(0, kParentSteps.size());
    const CorvaFramework::LoadResult result = pool.FromFile(contentFolder + "/" + relative, false);
    if (result.Kind() == CorvaFramework::LoadKind::Missing)
        return false;
    // A table with errors is logged but still counts as loaded; only a missing file answers false.
    if (!result.Succeeded())
        CorvaFramework::CDebug::LogError("Table {0}: {1}", pool.ClassName(),
                                         result.Text().value_or(std::string()));
    CorvaFramework::CDebug::Log("Table {0}: {1} rows", pool.ClassName(), pool.Count());
    return true;
}

} // namespace

void RegisterLauncherTables()
{
    // A function-local static is initialized once per process, so later calls do not register the
    // row type again.
    static const bool registered = []
    {
        CorvaFramework::DefineDataRow<OEMServerList>("OEMServerList").Register();
        return true;
    }();
    (void)registered;
    // The hooks are per run (tests start with empty ones), so they are installed on every call.
    CorvaFramework::ContentFileLookup::SetAreaIdSource([] { return BootConfigDataPool::Instance().GetAreaID(); });
    CorvaFramework::NetHooks::Current().OEMServerIPData = OemAddressBook;
}

int LoadStartUpTables(const std::string& contentFolder)
{
    std::vector<CorvaFramework::IDataPool*> pools;
    for (auto* list : {&CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools(),
                       &CorvaGame::GameSettingDataPoolsInfo::GetDataPools(),
                       &CorvaGame::DBDataPoolsInfo::GetDataPools()})
        pools.insert(pools.end(), list->begin(), list->end());
    pools.push_back(&ClientVersionDataPool::Instance());
    int loaded = 0;
    for (CorvaFramework::IDataPool* pool : pools)
    {
        // Null entries in the lists are passed over and not counted.
        if (pool && LoadFromContent(*pool, contentFolder))
            ++loaded;
    }
    return loaded;
}

} // namespace CorvaTables
