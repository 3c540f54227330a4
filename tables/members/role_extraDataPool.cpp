#include <limits>

#include "platform/engine/EngineLog.h"
#include "tables/world.h"

namespace
{

// Truncated toward zero; a midpoint at or beyond 2^64 (only next to the largest values) stays at the top.
uint64_t ExpOf(float value)
{
    constexpr float kTop = 18446744073709551616.0f;
    return value >= kTop ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(value);
}

float SingleOf(uint64_t exp)
{
    return static_cast<float>(static_cast<double>(exp));
}

} // namespace

std::shared_ptr<role_extra> role_extraDataPool::Get_role_extra(uint32_t level)
{
    const role_extraDataPool& pool = Instance();
    const std::vector<uint32_t>& keys = pool.GetAllKeys();
    Row upper;
    Row lower;
    if (!keys.empty())
    {
        if (Row stored = pool.Get(level))
        {
            return stored;
        }
        // The nearest stored levels in [level, last] and [1, level]: what probing level by level from the
        // asked level finds, found in one walk over the rows so a far-off level costs no more.
        const uint32_t last = keys.back();
        for (const auto& entry : pool.Data())
        {
            const uint32_t at = entry.first;
            if (at >= level && at <= last && (!upper || at < upper->Level))
            {
                upper = entry.second;
            }
            if (at >= 1 && at <= level && (!lower || at > lower->Level))
            {
                lower = entry.second;
            }
        }
    }
    if (!upper || !lower)
    {
        Platform::Engine::EngineLog::Log("找不到等级经验数据");
        return nullptr;
    }
    auto row = std::make_shared<role_extra>();
    row->Level = level;
    const float low = SingleOf(lower->Exp);
    const float high = SingleOf(upper->Exp);
    row->Exp = ExpOf(low + (high - low) * 0.5f);
    return row;
}
