#pragma once

#include "framework/utility/PairText.h"

#include <string>
#include <utility>

namespace CorvaFramework
{

// Small records of two to five values. The member names are also attribute names of the settings files.
// Where a user keeps one of its own entries (a queue's request, a pooled change or path record), it
// holds a small named record of its own shape instead of a Pair: the fields say what they hold, and
// nothing shares such an entry, so the Pair's reference sharing would add nothing.
// They have no equality of their own; where a record must be shared, hold it through a shared_ptr, and
// two records are then the same only when they are the same object.

template <class K, class V> class Pair
{
public:
    K Key{};
    V Value{};

    Pair() = default;
    Pair(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string ToString() const { return PairText::Join(Key, Value); }
};

template <class V1, class V2, class V3> class Pair3
{
public:
    V1 Value1{};
    V2 Value2{};
    V3 Value3{};

    Pair3() = default;
    Pair3(V1 value1, V2 value2, V3 value3)
        : Value1(std::move(value1)), Value2(std::move(value2)), Value3(std::move(value3))
    {
    }

    std::string ToString() const { return PairText::Join(Value1, Value2, Value3); }
};

template <class V1, class V2, class V3, class V4> class Pair4
{
public:
    V1 Value1{};
    V2 Value2{};
    V3 Value3{};
    V4 Value4{};

    Pair4() = default;
    Pair4(V1 value1, V2 value2, V3 value3, V4 value4)
        : Value1(std::move(value1)), Value2(std::move(value2)), Value3(std::move(value3)),
          Value4(std::move(value4))
    {
    }

    std::string ToString() const { return PairText::Join(Value1, Value2, Value3, Value4); }
};

template <class V1, class V2, class V3, class V4, class V5> class Pair5
{
public:
    V1 Value1{};
    V2 Value2{};
    V3 Value3{};
    V4 Value4{};
    V5 Value5{};

    Pair5() = default;
    Pair5(V1 value1, V2 value2, V3 value3, V4 value4, V5 value5)
        : Value1(std::move(value1)), Value2(std::move(value2)), Value3(std::move(value3)),
          Value4(std::move(value4)), Value5(std::move(value5))
    {
    }

    std::string ToString() const { return PairText::Join(Value1, Value2, Value3, Value4, Value5); }
};

} // namespace CorvaFramework
