#pragma once

// Gradient colour keys: a colour (through the hub: its comma list, its binary frame) and a time.
// The text is "(r,g,b,a),time"; the keyed byte form is the UTF-8 of that text.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class GradientColorKeySerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
