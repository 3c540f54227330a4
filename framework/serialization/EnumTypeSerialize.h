#pragma once

// Any enumeration without a serializer of its own, as one text: the full type name with "." between
// every part, ".", and the member name (or the number where no member has the value). A reader cuts
// at the last "." and takes a member name or a number; anything else is a format error.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class EnumTypeSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
