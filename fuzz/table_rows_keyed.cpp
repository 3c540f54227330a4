// The generated tables' keyed byte form: the input is one row's packed column map, read as the only
// row of a body (see TableRowsFuzz.h).
#include "fuzz/TableRowsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TableRowsFuzz::Run(data, size,
                              [](CorvaFramework::IDataPool& pool, std::span<const uint8_t> bytes)
                              {
                                  CorvaFramework::ByteBlockList entries;
                                  entries.emplace_back(CorvaFramework::DataPoolRows::CountBlock(1));
                                  entries.emplace_back(std::vector<uint8_t>(bytes.begin(), bytes.end()));
                                  pool.FromBinaryEx(entries, false);
                              });
}
