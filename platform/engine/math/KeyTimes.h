#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Platform::Engine::KeyTimes
{

// Key times in a strict weak order even for NaN, which a table file may hold: NaN sorts last.
inline float SortKey(float time)
{
    return std::isnan(time) ? std::numeric_limits<float>::infinity() : time;
}

// Sorts keys (anything with a float `time`) by time; equal times keep their order.
template <class Key> void SortByTime(std::vector<Key>& keys)
{
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return SortKey(a.time) < SortKey(b.time); });
}

// Where `time` falls among non-empty keys sorted by SortByTime: the keys around it and the fraction of
// the way from one to the other; `from` and `to` are the same key at or beyond either end, for a NaN time
// and next to a NaN key time.
template <class Key> struct Segment
{
    const Key* from;
    const Key* to;
    float fraction;
};

template <class Key> Segment<Key> Locate(const std::vector<Key>& keys, float time)
{
    const Key& first = keys.front();
    const Key& last = keys.back();
    if (!(time > first.time))
        return {&first, &first, 0.0f};
    if (!(time < SortKey(last.time)))
        return {&last, &last, 0.0f};
    // first.time < time < last.time, so a key lies before the next one.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < SortKey(k.time); });
    const Key& from = *(next - 1);
    if (std::isnan(next->time))
        return {&from, &from, 0.0f};
    return {&from, &*next, (time - from.time) / (next->time - from.time)};
}

} // namespace Platform::Engine::KeyTimes
