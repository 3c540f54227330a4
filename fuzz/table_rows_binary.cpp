// The generated tables' binary form on arbitrary deciphered bytes, version header included where the
// table carries one (see TableRowsFuzz.h); this target reaches every DB table as well.
#include "fuzz/TableRowsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TableRowsFuzz::Run(data, size, [](CorvaFramework::IDataPool& pool, std::span<const uint8_t> bytes)
                              { pool.FromBytesDecrypt(bytes, "", false); }, TableRowsFuzz::PickAny);
}
