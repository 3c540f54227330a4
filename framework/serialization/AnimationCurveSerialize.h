#pragma once

// The framework's curve: its keyframes as the hub's list text in the XML attribute "keys", as a
// counted list of binary frames on the stream, and as "(keys)" (one more pair of parentheses) in
// text and keyed bytes.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class AnimationCurveSerialize final : public IDataSerialize
{
public:
    CORVA_DATA_SERIALIZE_OPERATIONS
};

} // namespace CorvaFramework
