#pragma once

#include <cstdint>

namespace Platform::Engine
{

// Bits as the engine stores them. The engine only records them: nothing is drawn or saved here.
// 53 = HideInHierarchy | DontSave, 49 = HideInHierarchy | DontSaveInBuild | DontUnloadUnusedAsset.
enum class HideFlags : std::uint32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) noexcept
{
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr HideFlags operator&(HideFlags a, HideFlags b) noexcept
{
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// True when every bit of `flag` is set in `flags`.
constexpr bool HasFlags(HideFlags flags, HideFlags flag) noexcept
{
    return (flags & flag) == flag;
}

} // namespace Platform::Engine
