// The generated tables' comma-list text form: the input's lines are the body of a text file, count
// line first (see TableRowsFuzz.h).
#include "fuzz/TableRowsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TableRowsFuzz::Run(data, size,
                              [](CorvaFramework::IDataPool& pool, std::span<const uint8_t> bytes)
                              {
                                  std::vector<std::string> lines(1);
                                  for (uint8_t byte : bytes)
                                  {
                                      if (byte == '\n')
                                          lines.emplace_back();
                                      else
                                          lines.back().push_back(static_cast<char>(byte));
                                  }
                                  size_t index = 0;
                                  pool.FromStringData(lines, index, false);
                              });
}
