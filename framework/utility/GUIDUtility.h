#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace CorvaFramework
{

// Random ids from fresh random 128-bit GUIDs (version 4, in their 16-byte form).
class GUIDUtility
{
public:
    using GuidBytes = std::array<std::uint8_t, 16>;

    // The first 8 bytes of a new GUID read as a little-endian unsigned 64-bit integer.
    static std::uint64_t Generate_uInt64();
    // The same bytes read as a little-endian signed 64-bit integer.
    static std::int64_t Generate_Int64();
    // A well-mixed 32-bit hash of a new GUID.
    static std::int32_t Generate_Int();
    // A practically unique id of up to 16 lowercase hexadecimal digits: the wrapping product of a fresh
    // random GUID's bytes (each plus one), less the local time in ticks.
    static std::string Generate_String_16();

    // A random engine seeded over its whole state: one 32-bit word of `device` per 32 bits of state, so
    // that no two runs are likelier to share a sequence than two draws of the device are to collide.
    template <class Engine, class Device> static Engine SeededEngine(Device& device)
    {
        constexpr std::size_t kWords = (Engine::state_size * Engine::word_size + 31) / 32;
        std::array<std::uint32_t, kWords> words{};
        std::generate(words.begin(), words.end(), [&device] { return static_cast<std::uint32_t>(device()); });
        std::seed_seq sequence(words.begin(), words.end());
        return Engine(sequence);
    }

    // The conversions behind the generators, on given bytes and ticks.
    static std::uint64_t ToUInt64(const GuidBytes& bytes) noexcept;
    static std::int32_t Hash(const GuidBytes& bytes) noexcept;
    static std::string String16(const GuidBytes& bytes, std::int64_t localTicks);

    GUIDUtility() = delete;
};

} // namespace CorvaFramework
