/*
 * Bounds the shadow's offset as it is set and writes colour and offset to the dump.
 */
#include "platform/engine/Shadow.h"

#include "platform/engine/ComponentDump.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine
{

namespace
{

float KeepInRange(float value) noexcept
{
    constexpr float largest = 600.0f;
    // NaN is tested first: comparisons with it are false, so it would pass both limits. 700
    // becomes 600.
    return std::isnan(value) ? 0.0f : std::min(std::max(value, -largest), largest);
}

} // namespace

void Shadow::SetEffectDistance(Vector2 distance) noexcept
{
    m_distance = Vector2(KeepInRange(distance.x), KeepInRange(distance.y));
}

void Shadow::DumpState(ComponentDump& out) const
{
    out.Value("effectColor", m_color.ToString());
    out.Value("effectDistance", m_distance.ToString());
}

} // namespace Platform::Engine
