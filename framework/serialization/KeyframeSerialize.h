#pragma once

// Animation keyframes in the order in-tangent, out-tangent, tangent mode, time, value in every form.
// The keyframe has no tangent mode: it is written as 0 and dropped when read.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class KeyframeSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
