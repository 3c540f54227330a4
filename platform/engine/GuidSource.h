#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

namespace Platform::Engine
{

using GuidBytes = std::array<std::uint8_t, 16>;

// Where new GUIDs come from: one source per engine, seeded from EngineOptions::guidSeed under the manual
// clock (so a seeded run repeats its ids) and from the machine's random device under the system clock.
// Any thread.
class GuidSource
{
public:
    explicit GuidSource(std::uint64_t seed);
    GuidSource(const GuidSource&) = delete;
    GuidSource& operator=(const GuidSource&) = delete;

    // The 16 bytes of a new version-4 GUID (its version and variant bits set).
    GuidBytes Next();

    // A new GUID from the current engine's source; without an engine, from a generator of the calling
    // thread seeded from the machine's random device.
    static GuidBytes NewGuid();

private:
    std::mutex m_lock;
    std::mt19937_64 m_generator;
};

} // namespace Platform::Engine
