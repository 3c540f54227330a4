#include "game/world/scene/Direction8.h"

#include <array>
#include <cmath>

namespace CorvaGame
{

using CorvaFramework::Tile;
using Platform::Engine::Vector2;

namespace
{

constexpr std::array<Tile, 8> Offsets = {Tile{0, 1},  Tile{1, 1},   Tile{1, 0},  Tile{1, -1},
                                         Tile{0, -1}, Tile{-1, -1}, Tile{-1, 0}, Tile{-1, 1}};
constexpr std::array<Vector2, 8> Points = {Vector2{0.5f, 1.0f}, Vector2{1.0f, 1.0f}, Vector2{1.0f, 0.5f},
                                           Vector2{1.0f, 0.0f}, Vector2{0.5f, 0.0f}, Vector2{0.0f, 0.0f},
                                           Vector2{0.0f, 0.5f}, Vector2{0.0f, 1.0f}};

constexpr size_t Index(eDirection8 d)
{
    return static_cast<size_t>(d);
}

// Sectors of 45 degrees counter-clockwise from +x, each closed below; anything else (the last sector,
// a not-a-number) is RightDown.
eDirection8 SectorOf(float a)
{
    constexpr std::array<eDirection8, 7> Sectors = {eDirection8::Right,   eDirection8::RightUp, eDirection8::Up,
                                                    eDirection8::LeftUp,  eDirection8::Left,    eDirection8::LeftDown,
                                                    eDirection8::Down};
    if (!(a >= 0.0f && a < 315.0f))
    {
        return eDirection8::RightDown;
    }
    // The quotient can round up to the next whole number just below a border; the borders themselves
    // are exact in float.
    int sector = static_cast<int>(a / 45.0f);
    if (a < static_cast<float>(sector * 45))
    {
        --sector;
    }
    return Sectors[static_cast<size_t>(sector)];
}

} // namespace

bool Direction8::IsDiagonal(eDirection8 d)
{
    return !(d == eDirection8::Up || d == eDirection8::Right || d == eDirection8::Down || d == eDirection8::Left);
}

eDirection8 Direction8::GetOppositeDirection(eDirection8 d)
{
    if (!IsValid(d))
    {
        return eDirection8::Max;
    }
    return static_cast<eDirection8>((static_cast<int32_t>(d) + 4) % 8);
}

Tile Direction8::GetDirectionOffset(eDirection8 d)
{
    return IsValid(d) ? Offsets[Index(d)] : Tile{0, 0};
}

void Direction8::AddDirectionOffset(Tile& tile, eDirection8 d)
{
    if (IsValid(d))
    {
        tile = tile + Offsets[Index(d)];
    }
}

Vector2 Direction8::GetPointByDirection(eDirection8 d)
{
    return IsValid(d) ? Points[Index(d)] : Vector2{0.0f, 0.0f};
}

float Direction8::GetAngleByDirection(eDirection8 d)
{
    return IsValid(d) ? static_cast<float>(static_cast<int32_t>(d) * 45) : 0.0f;
}

eDirection8 Direction8::GetDirectionByOffset(const Tile& offset)
{
    return GetDirectionByOffset(static_cast<float>(offset.x), static_cast<float>(offset.z));
}

eDirection8 Direction8::GetDirectionByOffset(float x, float z)
{
    // Single precision throughout, as the headings roles turn to are computed.
    float a = static_cast<float>(std::atan2(static_cast<double>(z), static_cast<double>(x))) * 57.29578f + 22.5f;
    if (a < 0.0f)
    {
        a += 360.0f;
    }
    if (a >= 360.0f)
    {
        a -= 360.0f;
    }
    return SectorOf(a);
}

eDirection8 Direction8::GetDirectionByAngle(float angle)
{
    if (!std::isfinite(angle))
    {
        return SectorOf(angle);
    }
    // fmod first, so a huge angle cannot loop for long; then the same steps bring it into [0, 360).
    angle = std::fmod(angle, 360.0f);
    while (angle < 0.0f)
    {
        angle += 360.0f;
    }
    while (angle >= 360.0f)
    {
        angle -= 360.0f;
    }
    return SectorOf(angle);
}

} // namespace CorvaGame
