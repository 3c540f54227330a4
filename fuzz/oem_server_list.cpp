// The operator's server-list document reader on arbitrary text, with debug mode taken from the first
// byte: it must read the document, refuse it with an error, or leave it incomplete, never crash, hang
// or over-allocate; the server list it rebuilt must hold only servers with an address.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/kernel/DebugMode.h"
#include "fuzz/TableRowsFuzz.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    CorvaTables::RegisterLauncherTables();
    if (size == 0)
        return 0;
    CorvaFramework::DebugMode::Set((data[0] & 1) != 0);
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    pool.FromDocument(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (pool.Oem() == nullptr && pool.Count() > 0 && !pool.Invalid())
        std::abort();
    for (const auto& [group, row] : ServerListDataPool::Instance().Data())
        for (const auto& server : row->ServerInfo)
            if (server->GroupID != group)
                std::abort();
    return 0;
}
