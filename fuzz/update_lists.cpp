// The update flow's readers of what the update servers and the device's own records hold, chosen by the
// first byte: the server's client file list, its file reference list (both text, split as the client
// update splits them) and the file of resources left for on-demand fetching (packed, enciphered,
// binary). A list that does not read is a format failure; nothing may crash, hang or over-allocate.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "framework/serialization/StringSplitUtility.h"
#include "fuzz/TableRowsFuzz.h"
#include "platform/runtime/FormatException.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    if (size == 0)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::string text(rest.begin(), rest.end());
    try
    {
        switch (data[0] % 3)
        {
        case 0:
            if (const auto list = VerFileListDataPool::Instance().Read(
                    CorvaFramework::StringSplitUtility::SplitArray(text, "\n")))
                if (!list->Files)
                    std::abort();
            break;
        case 1:
            VerFileRefrenceDataPool::Instance().Read(
                CorvaFramework::StringSplitUtility::SplitArray(text, "\n"));
            break;
        default:
        {
            CorvaGame::UpdateManager& manager = CorvaGame::UpdateManager::Instance();
            manager.ReadUnUpdateList(rest);
            for (const auto& [key, row] : manager.UnUpdateResource())
                if (key != row.Name)
                    std::abort();
            break;
        }
        }
    }
    catch (const Platform::Runtime::FormatException&)
    {
    }
    catch (const Platform::Runtime::OverflowException&)
    {
    }
    return 0;
}
