#pragma once

// Booleans: the attribute "value" ("True"/"False"), one byte, "True"/"False", one byte in the keyed
// byte form. Readers take any non-zero byte as true; texts are integers or "True"/"False".

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class BoolSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
