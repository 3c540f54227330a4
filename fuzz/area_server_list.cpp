// The deciphered area server list (the operator's document as downloaded bytes, GB2312) on arbitrary
// bytes: it must read, refuse with an error, or leave the list incomplete, never crash, hang or
// over-allocate; the server list it rebuilt must file every server under its own group.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/TableRowsFuzz.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    CorvaTables::RegisterLauncherTables();
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    pool.FromDocumentBytes(std::span<const uint8_t>(data, size));
    if (pool.Oem() == nullptr && pool.Count() > 0 && !pool.Invalid())
        std::abort();
    for (const auto& [group, row] : ServerListDataPool::Instance().Data())
        for (const auto& server : row->ServerInfo)
            if (server->GroupID != group)
                std::abort();
    return 0;
}
