#pragma once

// The wrapper records that carry vector-like values through the object-graph byte form. Their class
// names, generic bases and inherited field names are what the byte form records, so they are part
// of the keyed byte files.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/utility/Pair.h"

namespace CorvaFramework
{

// The pair of two texts; either may be absent.
using StringPair = Pair<std::optional<std::string>, std::optional<std::string>>;

class CVector2 : public Pair<float, float>
{
};

class CVector3 : public Pair3<float, float, float>
{
};

class CVector4 : public Pair4<float, float, float, float>
{
};

class CColor32 : public Pair4<uint8_t, uint8_t, uint8_t, uint8_t>
{
};

class CKeyframe : public Pair5<float, float, int32_t, float, float>
{
};

class CString2 : public StringPair
{
};

class BinaryExRecords
{
public:
    // The generic bases and the six records, marked serialisable; once per process, any thread.
    static void Register();
};

} // namespace CorvaFramework
