#pragma once
// The hand packet the client writes as soon as a connection to a game server stands, and the
// server's reply record that the probe ranks servers by. Both start with their own total length.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace CorvaFramework
{

struct SCliHandPkg
{
    static constexpr int32_t Length = 12;
    uint32_t dwVersion = 1;
    uint32_t zone = 0;

    std::array<uint8_t, Length> Encode() const;
};

struct SCliHandPkgRet
{
    static constexpr int32_t Length = 16;
    uint32_t dwRet = 0;
    int32_t iOverload = 0;
    int32_t iDelay = 0;

    // Empty when the bytes are short or announce another length.
    static std::optional<SCliHandPkgRet> Parse(std::span<const uint8_t> bytes);
    bool Accepted() const { return dwRet == 0; }
};

} // namespace CorvaFramework
