#pragma once

// Sprite records: atlas key, alignment, border, name, pivot and rectangle. Border and pivot are the
// vectors' standard texts (one decimal place), the rectangle "(x,y,width,height)".

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class SpriteDataSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
