#include "framework/net/WireText.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace CorvaFramework
{

namespace
{

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            return false;
        }
    }
    return true;
}

// One converter per direction and thread; iconv handles keep shift state and are not shareable.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_Handle(iconv_open(to, from))
    {
        if (m_Handle == reinterpret_cast<iconv_t>(-1))
        {
            throw std::runtime_error(std::string("text conversion unavailable: ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(m_Handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an unconvertible or cut sequence becomes "?" and the input moves on by
    // the number of bytes skip() gives for it.
    template <class Skip> std::string Run(std::string_view input, Skip skip)
    {
        iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.resize(input.size() * 2 + 8);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* dst = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0)
        {
            if (iconv(m_Handle, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            {
                break;
            }
            if (errno == E2BIG || outLeft == 0)
            {
                const size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // EILSEQ or EINVAL: replace the offending sequence.
            *dst++ = '?';
            --outLeft;
            const size_t n = std::min(inLeft, skip(std::string_view(in, inLeft)));
            in += n;
            inLeft -= n;
            iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t m_Handle;
};

// Length of the UTF-8 sequence that starts the text (1 for a stray byte).
size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    for (size_t i = 1; i < n; ++i)
    {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
        {
            return i;
        }
    }
    return n;
}

} // namespace

std::string WireText::Encode(std::string_view utf8)
{
    if (IsAscii(utf8))
    {
        return std::string(utf8);
    }
    thread_local Converter toGbk("GBK", "UTF-8");
    return toGbk.Run(utf8, Utf8SequenceLength);
}

std::string WireText::Decode(std::span<const uint8_t> gbk)
{
    std::string_view bytes(reinterpret_cast<const char*>(gbk.data()), gbk.size());
    if (IsAscii(bytes))
    {
        return std::string(bytes);
    }
    thread_local Converter fromGbk("UTF-8", "GBK");
    return fromGbk.Run(bytes, [](std::string_view) { return size_t{1}; });
}

} // namespace CorvaFramework
