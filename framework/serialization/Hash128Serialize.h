#pragma once

// 128-bit hashes: every form holds the hash's own text (32 hexadecimal digits); a missing or
// malformed text reads as the zero hash.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class Hash128Serialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
