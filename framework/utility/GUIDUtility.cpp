#include "framework/utility/GUIDUtility.h"

#include "platform/engine/Time.h"

#include <array>
#include <cstdint>
#include <random>

namespace CorvaFramework
{

namespace
{

// The 16 bytes of a version-4 GUID.
std::array<std::uint8_t, 16> NewGuidBytes()
{
    thread_local std::mt19937_64 generator = []
    {
        std::random_device device;
        return GUIDUtility::SeededEngine<std::mt19937_64>(device);
    }();
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8)
    {
        std::uint64_t word = generator();
        for (std::size_t j = 0; j < 8; ++j, word >>= 8)
        {
            bytes[i + j] = static_cast<std::uint8_t>(word);
        }
    }
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return bytes;
}

} // namespace

std::string GUIDUtility::Generate_String_16()
{
    std::uint64_t product = 1;
    for (const std::uint8_t byte : NewGuidBytes())
    {
        product *= static_cast<std::uint64_t>(byte) + 1;
    }
    std::uint64_t value = product - static_cast<std::uint64_t>(Platform::Engine::Time::LocalNowTicks());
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
