// The generated tables' XML form on arbitrary text (see TableRowsFuzz.h).
#include "fuzz/TableRowsFuzz.h"

// Passes the input to TableRowsFuzz::Run with a callback that loads a pool through FromXml.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TableRowsFuzz::Run(data, size,
                              [](CorvaFramework::IDataPool& pool, std::span<const uint8_t> bytes)
                              {
                                  // The view covers the bytes in place with an explicit length, so
                                  // zero bytes do not end the text.
                                  pool.FromXml(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                bytes.size()),
                                               false);
                              });
}
