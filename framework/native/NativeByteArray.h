#pragma once
// A caller's byte array that the native reads fill again and again. Its storage keeps the largest
// capacity it has had, but it reports the length of the last result, so no reader parses stale bytes
// past it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace CorvaFramework
{

class NativeByteArray
{
public:
    NativeByteArray() = default;
    explicit NativeByteArray(std::size_t capacity) : m_storage(capacity), m_length(capacity) {}

    // The result's bytes: copied to the start when they fit, otherwise into fresh storage of exactly
    // their length.
    void Assign(std::span<const uint8_t> bytes);

    std::span<const uint8_t> Bytes() const { return {m_storage.data(), m_length}; }
    std::span<uint8_t> Bytes() { return {m_storage.data(), m_length}; }
    std::size_t Length() const { return m_length; }
    std::size_t Capacity() const { return m_storage.size(); }
    // The storage's address, so tests can see that it was reused.
    const uint8_t* Storage() const { return m_storage.data(); }

private:
    std::vector<uint8_t> m_storage;
    std::size_t m_length = 0;
};

} // namespace CorvaFramework
