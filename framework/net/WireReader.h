#pragma once
// Bounds-checked little-endian reader over one frame body. It never reads past its span: a read
// that does not fit, or a count that the remaining bytes cannot hold, throws WireReadError.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace CorvaFramework
{

static_assert(std::endian::native == std::endian::little,
              "the wire codecs copy little-endian integers as they are");

// A body that ends before its message does, or holds an impossible count.
class WireReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class WireReader
{
public:
    explicit WireReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    template <class T> T Read()
    {
        static_assert(std::is_integral_v<T>);
        Need(sizeof(T));
        T value;
        std::memcpy(&value, m_Bytes.data() + m_Pos, sizeof(T));
        m_Pos += sizeof(T);
        return value;
    }

    // One check for a run of fixed-size fields that ReadFixed reads next, in this order. A run that
    // does not fit fails as reading its fields one by one with Read would: at the first that does not.
    template <size_t... Sizes> void NeedFixed() const
    {
        static_assert(sizeof...(Sizes) > 0);
        if ((Sizes + ...) > Remaining())
        {
            static constexpr size_t sizes[] = {Sizes...};
            ThrowShortInRun(sizes, sizeof...(Sizes));
        }
    }
    // The next field of a run that NeedFixed has checked; nothing else may call it.
    template <class T> T ReadFixed() noexcept
    {
        static_assert(std::is_integral_v<T>);
        T value;
        std::memcpy(&value, m_Bytes.data() + m_Pos, sizeof(T));
        m_Pos += sizeof(T);
        return value;
    }

    // A run of fixed-size fields at once: checked as NeedFixed checks it, then the reader is moved past
    // the whole run and the caller loads each field at its offset in the run (Load). The position moves
    // once per run, and the loads stay in registers however the fields they fill alias the reader.
    template <size_t... Sizes> const uint8_t* TakeFixed()
    {
        NeedFixed<Sizes...>();
        const uint8_t* run = m_Bytes.data() + m_Pos;
        m_Pos += (Sizes + ...);
        return run;
    }
    // The number at `at`, inside a run that TakeFixed returned.
    template <class T> static T Load(const uint8_t* at) noexcept
    {
        static_assert(std::is_integral_v<T>);
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }

    std::span<const uint8_t> ReadSpan(size_t count)
    {
        Need(count);
        auto bytes = m_Bytes.subspan(m_Pos, count);
        m_Pos += count;
        return bytes;
    }

    // The element count of an array whose entries take at least bytesPerEntry bytes each; refuses
    // a negative count and one that the remaining bytes cannot hold, before anything is allocated.
    template <class C> size_t CheckCount(C count, size_t bytesPerEntry) const
    {
        static_assert(std::is_integral_v<C>);
        if constexpr (std::is_signed_v<C>)
        {
            if (count < 0)
            {
                ThrowNegative(static_cast<int64_t>(count));
            }
        }
        const uint64_t entries = static_cast<uint64_t>(count);
        const uint64_t perEntry = bytesPerEntry == 0 ? 1 : bytesPerEntry;
        if (entries > Remaining() / perEntry)
        {
            ThrowCount(entries, perEntry);
        }
        return static_cast<size_t>(entries);
    }

    size_t Position() const { return m_Pos; }
    size_t Remaining() const { return m_Bytes.size() - m_Pos; }
    size_t Size() const { return m_Bytes.size(); }

private:
    void Need(size_t count) const
    {
        if (count > Remaining())
        {
            ThrowShort(count);
        }
    }
    [[noreturn]] void ThrowShort(size_t count) const { ThrowShortAt(count, m_Pos); }
    [[noreturn]] void ThrowShortAt(size_t count, size_t position) const;
    [[noreturn]] void ThrowShortInRun(const size_t* sizes, size_t fields) const;
    [[noreturn]] void ThrowNegative(int64_t count) const;
    [[noreturn]] void ThrowCount(uint64_t entries, uint64_t perEntry) const;

    std::span<const uint8_t> m_Bytes;
    size_t m_Pos = 0;
};

} // namespace CorvaFramework
