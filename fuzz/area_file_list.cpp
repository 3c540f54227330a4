// The area file list ("filelist.txt" of an operator's area, GB2312 text of "name,size,md5" lines) on
// arbitrary bytes: every entry it keeps has a confined name and a digest; nothing may crash, hang or
// over-allocate.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/utility/PathConfinement.h"
#include "fuzz/TableRowsFuzz.h"
#include "update/flow/UpdateOemDownloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    const std::vector<uint8_t> bytes(data, data + size);
    const auto tasks = CorvaGame::UpdateOemDownloader::ReadFileList(bytes, "https://127.0.0.1/area/12");
    for (const auto& [name, task] : tasks)
    {
        const std::string relative = name.starts_with("/") ? name.substr(1) : name;
        if (!CorvaFramework::PathConfinement::RelativeName(relative, nullptr) || task.Value3.empty())
            std::abort();
    }
    return 0;
}
