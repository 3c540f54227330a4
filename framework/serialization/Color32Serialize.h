#pragma once

// Colours of four bytes r, g, b, a: attributes in decimal (unreadable ones are 0), 4 bytes, a strict
// comma list of four numbers from 0 to 255, and a CColor32 record in the keyed byte form.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class Color32Serialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
