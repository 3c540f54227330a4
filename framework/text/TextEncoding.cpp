#include "framework/text/TextEncoding.h"

#include "framework/text/Utf16.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace CorvaFramework
{
namespace
{
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// iconv descriptors carry conversion state and must not be shared between threads, so each thread
// opens its own on first use and closes them when it ends.
class ThreadConverters
{
public:
    ~ThreadConverters()
    {
        for (auto& pair : m_Descriptors)
        {
            for (iconv_t& cd : pair)
            {
                if (cd != NoConverter)
                {
                    iconv_close(cd);
                }
            }
        }
    }

    iconv_t Get(TextEncoding::Kind kind, const char* name, bool toCodePage)
    {
        iconv_t& cd = m_Descriptors[kind == TextEncoding::Kind::Big5 ? 1 : 0][toCodePage ? 1 : 0];
        if (cd == NoConverter)
        {
            cd = toCodePage ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
            if (cd == NoConverter)
            {
                throw std::runtime_error(std::string("no converter for the text encoding ") + name);
            }
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return cd;
    }

private:
    iconv_t m_Descriptors[2][2] = {{NoConverter, NoConverter}, {NoConverter, NoConverter}};
};

thread_local ThreadConverters t_Converters;

bool IsAscii(std::string_view s) noexcept
{
    for (const char c : s)
    {
        if (static_cast<uint8_t>(c) >= 0x80)
        {
            return false;
        }
    }
    return true;
}

// Bytes of an undecodable sequence to pass over: a lead byte takes its trail byte with it when that
// byte has the form of a trail, so one unmapped double-byte character reads as one "?".
size_t UndecodableLength(TextEncoding::Kind kind, const uint8_t* p, size_t left) noexcept
{
    if (left < 2 || p[0] < 0x81 || p[0] > 0xFE)
    {
        return 1;
    }
    const uint8_t t = p[1];
    const bool trail = kind == TextEncoding::Kind::Big5 ? (t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE)
                                                        : t >= 0x40 && t <= 0xFE && t != 0x7F;
    return trail ? 2 : 1;
}

// Runs iconv over the whole input; at input it cannot convert it writes "?" and passes over
// `skip(position, left)` bytes.
template <class Out, class Skip> void Convert(iconv_t cd, std::string_view input, Out& out, Skip&& skip)
{
    size_t used = 0;
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0)
    {
        char* outPtr = reinterpret_cast<char*>(out.data()) + used;
        size_t outLeft = out.size() - used;
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        used = out.size() - outLeft;
        if (result != static_cast<size_t>(-1))
        {
            break;
        }
        if (error == E2BIG || used == out.size())
        {
            out.resize(out.size() * 2);
            if (error == E2BIG)
            {
                continue;
            }
        }
        out[used++] = static_cast<typename Out::value_type>('?');
        const size_t passed = error == EINVAL ? inLeft : skip(in, inLeft);
        in += passed;
        inLeft -= passed;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
}

const TextEncoding& Probed(const TextEncoding& encoding)
{
    // Fails on every call when the C library lacks the converter, so callers see why.
    (void)t_Converters.Get(encoding.GetKind(), encoding.Name().data(), true);
    return encoding;
}
} // namespace

const TextEncoding& TextEncoding::UTF8() noexcept
{
    static const TextEncoding encoding(Kind::Utf8, "UTF-8");
    return encoding;
}

const TextEncoding& TextEncoding::GB2312()
{
    return GBK();
}

const TextEncoding& TextEncoding::GBK()
{
    static const TextEncoding encoding(Kind::CodePage936, "CP936");
    return Probed(encoding);
}

const TextEncoding& TextEncoding::Big5()
{
    static const TextEncoding encoding(Kind::Big5, "BIG5");
    return Probed(encoding);
}

std::vector<uint8_t> TextEncoding::GetBytes(std::string_view text) const
{
    if (m_Kind == Kind::Utf8)
    {
        const std::string valid = Utf16::Sanitize(text);
        return {valid.begin(), valid.end()};
    }
    if (IsAscii(text))
    {
        return {text.begin(), text.end()};
    }
    std::vector<uint8_t> out;
    Convert(t_Converters.Get(m_Kind, m_Name, true), text, out,
            [&](const char* at, size_t)
            {
                // One "?" per character, an ill-formed subpart counting as one character.
                return static_cast<size_t>(
                    Utf16::DecodeAt(text, static_cast<size_t>(at - text.data())).byteLength);
            });
    return out;
}

std::string TextEncoding::GetString(std::span<const uint8_t> bytes) const
{
    const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (m_Kind == Kind::Utf8)
    {
        return Utf16::Sanitize(input);
    }
    if (IsAscii(input))
    {
        return std::string(input);
    }
    std::string out;
    Convert(t_Converters.Get(m_Kind, m_Name, false), input, out,
            [&](const char* at, size_t left)
            { return UndecodableLength(m_Kind, reinterpret_cast<const uint8_t*>(at), left); });
    return out;
}

} // namespace CorvaFramework
