#pragma once
// Growable little-endian writer of one message body.

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace CorvaFramework
{

// A message that cannot be encoded as it stands (a text beyond 65,535 bytes, an array shorter
// than its count, a missing record); nothing of it is sent.
class WireWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class WireWriter
{
public:
    template <class T> void Write(T value)
    {
        static_assert(std::is_integral_v<T>);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }

    void WriteBytes(std::span<const uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    }

    std::span<const uint8_t> Bytes() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }
    // Empties the writer and keeps its capacity for the next message.
    void Clear() { m_Bytes.clear(); }

private:
    std::vector<uint8_t> m_Bytes;
};

} // namespace CorvaFramework
