#include "platform/engine/GuidSource.h"

#include "platform/engine/detail/SharedContext.h"

#include <algorithm>

namespace Platform::Engine
{

namespace
{

GuidBytes FromWords(std::uint64_t low, std::uint64_t high)
{
    GuidBytes bytes{};
    for (std::size_t j = 0; j < 8; ++j, low >>= 8, high >>= 8)
    {
        bytes[j] = static_cast<std::uint8_t>(low);
        bytes[8 + j] = static_cast<std::uint8_t>(high);
    }
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return bytes;
}

// Seeded over its whole state, so that no two threads or runs are likelier to share a sequence than two
// draws of the device are to collide.
std::mt19937_64 MachineSeeded()
{
    std::random_device device;
    std::array<std::uint32_t, std::mt19937_64::state_size * 2> words{};
    std::generate(words.begin(), words.end(), [&device] { return static_cast<std::uint32_t>(device()); });
    std::seed_seq sequence(words.begin(), words.end());
    return std::mt19937_64(sequence);
}

} // namespace

GuidSource::GuidSource(std::uint64_t seed) : m_generator(seed) {}

GuidBytes GuidSource::Next()
{
    std::lock_guard guard(m_lock);
    const std::uint64_t low = m_generator();
    return FromWords(low, m_generator());
}

GuidBytes GuidSource::NewGuid()
{
    if (auto context = detail::CurrentSharedContext(); context && context->guids)
    {
        return context->guids->Next();
    }
    thread_local std::mt19937_64 generator = MachineSeeded();
    const std::uint64_t low = generator();
    return FromWords(low, generator());
}

} // namespace Platform::Engine
