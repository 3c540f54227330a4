#pragma once
// Writes an object graph in the runtime's binary formatter layout, with the object ids, record
// choices and container internals that the runtime's own writer produces for these shapes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class ObjectBytesWriter
{
public:
    // The encoded graph, header record to end record. `capacity` receives the length of the
    // working buffer a growing memory stream would have after the same writes (its zero tail
    // is the rest). Throws ObjectBytes::FormatError for a type without a byte form.
    static std::vector<uint8_t> Encode(const Platform::Runtime::Boxed& graph, size_t* capacity = nullptr);
    // That memory stream's whole buffer: the encoded graph, then zeros up to its capacity.
    static std::vector<uint8_t> EncodeBlock(const Platform::Runtime::Boxed& graph);
};

} // namespace CorvaFramework
