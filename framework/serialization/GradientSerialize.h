#pragma once

// Colour gradients: their alpha keys, then their colour keys, as the hub's list texts in XML, as
// counted lists of binary frames on the stream, and as "(keys),(keys)" in text and keyed bytes.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class GradientSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
