#pragma once
// A caller's byte array that the native reads fill again and again. Its storage keeps the largest
// capacity it has had, but it reports the length of the last result, so no reader parses stale bytes
// past it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// Makes new elements without value-initialising them, so a large buffer that is always written before
// it is read is neither zero-filled nor made resident up front.
template <class T> class UninitialisedAllocator : public std::allocator<T>
{
public:
    template <class U> struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <class U> void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

class NativeByteArray
{
public:
    NativeByteArray() = default;
    // `capacity` zero bytes, all of them the result.
    explicit NativeByteArray(std::size_t capacity) : m_storage(capacity, uint8_t{0}), m_length(capacity) {}

    // Storage for `capacity` bytes that holds no result yet: its bytes are not initialised, and
    // Length() is 0 until the first Assign.
    static NativeByteArray Unfilled(std::size_t capacity)
    {
        NativeByteArray array;
        array.m_storage.resize(capacity);
        return array;
    }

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
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> m_storage;
    std::size_t m_length = 0;
};

} // namespace CorvaFramework
