#pragma once
// The strict reader of the runtime's binary formatter layout. It rebuilds only the registered
// types of the shapes that the writer makes (records of numbers, texts and number arrays;
// List<T>; Dictionary<string, T>), resolves every type name through the type registry, checks
// each count and length against the bytes that remain before it allocates, and limits nesting.
// Bytes after the end record are ignored.

#include <cstdint>
#include <span>

#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class ObjectBytesReader
{
public:
    // The graph's root; throws ObjectBytes::FormatError for anything else.
    static Platform::Runtime::Boxed Read(std::span<const uint8_t> bytes);
};

} // namespace CorvaFramework
