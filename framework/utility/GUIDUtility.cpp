#include "framework/utility/GUIDUtility.h"

#include "platform/engine/GuidSource.h"
#include "platform/engine/Time.h"

#include <array>
#include <cstdint>
#include <random>

namespace CorvaFramework
{

namespace
{

// The 16 bytes of a version-4 GUID, from the engine's source (seeded runs repeat their ids).
GUIDUtility::GuidBytes NewGuidBytes()
{
    return Platform::Engine::GuidSource::NewGuid();
}

} // namespace

std::uint64_t GUIDUtility::Generate_uInt64()
{
    return ToUInt64(NewGuidBytes());
}

std::int64_t GUIDUtility::Generate_Int64()
{
    return static_cast<std::int64_t>(ToUInt64(NewGuidBytes()));
}

std::int32_t GUIDUtility::Generate_Int()
{
    return Hash(NewGuidBytes());
}

std::string GUIDUtility::Generate_String_16()
{
    return String16(NewGuidBytes(), Platform::Engine::Time::LocalNowTicks());
}

std::uint64_t GUIDUtility::ToUInt64(const GuidBytes& bytes) noexcept
{
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;)
    {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::int32_t GUIDUtility::Hash(const GuidBytes& bytes) noexcept
{
    // Both halves folded and run through a 64-bit finaliser, so every byte moves every bit of the result.
    std::uint64_t high = 0;
    for (std::size_t i = 16; i-- > 8;)
    {
        high = (high << 8) | bytes[i];
    }
    std::uint64_t mixed = ToUInt64(bytes) ^ (high * 0x9E3779B97F4A7C15ULL);
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDULL;
    mixed ^= mixed >> 33;
    mixed *= 0xC4CEB9FE1A85EC53ULL;
    mixed ^= mixed >> 33;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mixed ^ (mixed >> 32)));
}

std::string GUIDUtility::String16(const GuidBytes& bytes, std::int64_t localTicks)
{
    std::uint64_t product = 1;
    for (const std::uint8_t byte : bytes)
    {
        product *= static_cast<std::uint64_t>(byte) + 1;
    }
    // Two's complement wrap: a negative difference shows as its 16 hexadecimal digits.
    std::uint64_t value = product - static_cast<std::uint64_t>(localTicks);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string reversed;
    do
    {
        reversed.push_back(kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace CorvaFramework
