#pragma once
// Bounded little-endian reader over one item's extension bytes. A read that does not fit throws
// CorvaFramework::WireReadError naming the offset; nothing is read past the span.

#include "framework/net/WireReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaGame
{

class ItemExtensionReader
{
public:
    explicit ItemExtensionReader(std::span<const uint8_t> bytes) : m_Reader(bytes) {}

    template <class T> T Read() { return m_Reader.Read<T>(); }

    // `count` values into `out` (a std::vector or an InlineList), element 0 first; the list keeps its
    // room across reuses.
    template <class List> void ReadArray(List& out, size_t count)
    {
        out.resize(count);
        for (auto& value : out)
        {
            value = m_Reader.Read<typename List::value_type>();
        }
    }

    // Reserved bytes, read and dropped.
    void Skip(size_t count) { m_Reader.ReadSpan(count); }

    // The next `count` bytes when that many remain (a whole layout, checked once), else nothing read.
    std::optional<std::span<const uint8_t>> TakeWhole(size_t count)
    {
        if (count > m_Reader.Remaining())
        {
            return std::nullopt;
        }
        return m_Reader.ReadSpan(count);
    }

    // A fixed field of GB2312 text decoded from all its bytes: zero padding stays in the text as NUL
    // characters. A field cut short by the end of the block decodes what is there.
    std::string ReadFixedText(size_t width);

    size_t Position() const { return m_Reader.Position(); }

private:
    CorvaFramework::WireReader m_Reader;
};

} // namespace CorvaGame
