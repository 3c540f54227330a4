// The older reader of the area server list document on arbitrary bytes: it must read the document or
// drop it with an error, never crash, hang or over-allocate; the server list it wrote must file every
// server under its own group.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/TableRowsFuzz.h"
#include "tables/launcher.h"
#include "tables/startup/StartUpTables.h"
#include "update/oem/OemServerListConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    CorvaTables::RegisterLauncherTables();
    CorvaGame::OemServerListConfig& config = CorvaGame::OemServerListConfig::Instance();
    if (!config.Load(std::span<const uint8_t>(data, size)))
        return 0;
    for (const auto& [group, row] : ServerListDataPool::Instance().Data())
        for (const auto& server : row->ServerInfo)
            if (server->GroupID != group)
                std::abort();
    return 0;
}
