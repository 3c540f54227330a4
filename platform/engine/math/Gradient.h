#pragma once

#include <vector>

#include "platform/engine/math/Color.h"

namespace Platform::Engine
{

struct GradientColorKey
{
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(Color color, float time) : color(color), time(time) {}
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey
{
    float alpha = 0.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha, float time) : alpha(alpha), time(time) {}
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

// Colour keys give red, green and blue, alpha keys the alpha, each blended linearly between its keys.
// Keys are kept in time order (equal times keep their given order; NaN times sort last). A new gradient
// runs from opaque white to opaque white, as the engine's does.
class Gradient
{
public:
    Gradient();

    const std::vector<GradientColorKey>& colorKeys() const { return m_ColorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_AlphaKeys; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // The first and last keys hold outside their times; no colour keys give white, no alpha keys 1.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> m_ColorKeys;
    std::vector<GradientAlphaKey> m_AlphaKeys;
};

} // namespace Platform::Engine
