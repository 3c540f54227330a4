#pragma once

// The wrapper records that carry vector-like values through the object-graph byte form. Their class
// names, generic bases and inherited field names are what the byte form records, so they are part
// of the keyed byte files.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utility/Pair.h"
#include "platform/runtime/Boxed.h"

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

    // A record's object-graph bytes; none when the writer fails (it logs why).
    static std::optional<std::vector<uint8_t>> ToBytes(const Platform::Runtime::Boxed& record);
    // The record of bytes that must rebuild exactly an R; raises for none, for bytes that are no graph
    // and for a graph of another class.
    template <class R> static std::shared_ptr<R> FromBytes(const std::vector<uint8_t>* datas)
    {
        std::shared_ptr<R> record = ObjectOf(datas).Get<std::shared_ptr<R>>();
        if (!record)
        {
            throw std::invalid_argument("the bytes hold no record");
        }
        return record;
    }
    // The object of object-graph bytes; raises for none and for bytes that are no graph.
    static Platform::Runtime::Boxed ObjectOf(const std::vector<uint8_t>* datas);
};

} // namespace CorvaFramework
