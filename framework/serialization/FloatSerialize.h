#pragma once

// Single-precision floats: the attribute "value", 4 bytes, the number text, and the 4 little-endian
// bytes in the keyed byte form. Missing or unreadable texts read as 0.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class FloatSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
