#pragma once

// Pairs of two texts: the attributes "Key" and "Value", and elsewhere the text "Key,Value" (cut at
// every comma when read); a CString2 record in the keyed byte form. Both texts must be present to write.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class PairStringSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
