// The object byte reader on arbitrary blocks: it must answer a graph or a format error, never
// crash, hang or over-allocate; and a graph it answers must write and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "framework/serialization/DataSerializeTypes.h"
#include "framework/serialization/ObjectBytesFormat.h"
#include "framework/serialization/ObjectBytesReader.h"
#include "framework/serialization/ObjectBytesWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace CorvaFramework;
    DataSerializeTypes::Register();
    Platform::Runtime::Boxed graph;
    try
    {
        graph = ObjectBytesReader::Read(std::span<const uint8_t>(data, size));
    }
    catch (const ObjectBytes::FormatError&)
    {
        return 0;
    }
    const auto first = ObjectBytesWriter::Encode(graph);
    const auto second = ObjectBytesWriter::Encode(ObjectBytesReader::Read(first));
    if (first != second)
    {
        std::abort();
    }
    return 0;
}
