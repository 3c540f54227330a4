/*
 * Samples colour and alpha from two independent key lists, whose keys need not share times or
 * counts. The setters sort each list, as KeyTimes::Locate requires, and Evaluate combines the two
 * samples.
 */
#include "platform/engine/math/Gradient.h"

#include <utility>

#include "platform/engine/math/KeyTimes.h"
#include "platform/engine/math/Mathf.h"

namespace Platform::Engine
{
namespace
{

// The value of non-empty sorted keys at `time`, blended linearly between the two keys around it.
template <class Key, class Value, class Lerp>
Value Sample(const std::vector<Key>& keys, float time, Value (*value)(const Key&), Lerp lerp)
{
    const KeyTimes::Segment<Key> segment = KeyTimes::Locate(keys, time);
    // Outside the keys' span the key's value is returned as it is, without arithmetic on it.
    if (segment.from == segment.to)
        return value(*segment.from);
    // Alpha keys 1 at time 0 and 0 at time 1 give fraction 0.25 and alpha 0.75 at time 0.25.
    return lerp(value(*segment.from), value(*segment.to), segment.fraction);
}

Color ColorOf(const GradientColorKey& key)
{
    return key.color;
}

float AlphaOf(const GradientAlphaKey& key)
{
    return key.alpha;
}

} // namespace

Gradient::Gradient()
    : m_ColorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, m_AlphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}}
{
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys)
{
    KeyTimes::SortByTime(keys);
    m_ColorKeys = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys)
{
    KeyTimes::SortByTime(keys);
    m_AlphaKeys = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const
{
    Color color = Color::white();
    // Sample needs at least one key, so an empty list keeps the default.
    if (!m_ColorKeys.empty())
        color = Sample(m_ColorKeys, time, &ColorOf, &Color::Lerp);
    float alpha = 1.0f;
    if (!m_AlphaKeys.empty())
        alpha = Sample(m_AlphaKeys, time, &AlphaOf, &Mathf::Lerp);
    // The alpha stored in the colour keys is dropped here; only the alpha keys count.
    return {color.r, color.g, color.b, alpha};
}

} // namespace Platform::Engine
