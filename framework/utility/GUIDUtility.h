#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace CorvaFramework
{

class GUIDUtility
{
public:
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

    GUIDUtility() = delete;
};

} // namespace CorvaFramework
