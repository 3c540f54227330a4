#include "framework/text/TextEncoding.h"

#include "framework/text/Cp936Tables.h"
#include "framework/text/Utf16.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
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
    return Utf16::IsAscii(s);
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

// Whether the C library offers both converters of a code page; asked once per code page.
bool HasConverters(const char* name) noexcept
{
    const iconv_t to = iconv_open(name, "UTF-8");
    const iconv_t from = iconv_open("UTF-8", name);
    const bool both = to != NoConverter && from != NoConverter;
    if (to != NoConverter)
    {
        iconv_close(to);
    }
    if (from != NoConverter)
    {
        iconv_close(from);
    }
    return both;
}

// Code page 936 decoded and encoded through flat tables read from the same converter at build time
// (Cp936Tables.h): each entry holds up to three UTF-8 bytes in its low bytes and their count in the
// top byte (0: not decodable).
class CodePage936Table
{
public:
    static constexpr uint8_t FirstLead = Cp936::FirstLead, LastLead = Cp936::LastLead;
    static size_t PairIndex(unsigned lead, unsigned trail) noexcept
    {
        return (lead - FirstLead) * Cp936::Row + trail;
    }

    static const CodePage936Table& Instance()
    {
        static const CodePage936Table table;
        return table;
    }

    // Appends the UTF-8 of the bytes at out (room for 3 bytes per input byte plus 4); returns the end.
    char* Decode(const uint8_t* p, size_t n, char* out) const noexcept
    {
        // In locals: the stores through out may alias anything, so members would be reloaded per byte.
        const uint32_t* const pairs = Cp936::Pairs;
        const uint32_t* const singles = Cp936::Singles;
        size_t i = 0;
        while (i < n)
        {
            const uint8_t b = p[i];
            if (b < 0x80)
            {
                // Eight ASCII bytes at a time while they last (names and numbers are often all ASCII),
                // then byte by byte up to the next character.
                uint64_t word;
                while (n - i >= 8 && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) == 0))
                {
                    std::memcpy(out, &word, 8);
                    out += 8;
                    i += 8;
                }
                while (i < n && p[i] < 0x80)
                {
                    *out++ = static_cast<char>(p[i]);
                    ++i;
                }
                continue;
            }
            // A pair first (nearly every character); a lead byte whose pair does not decode may still
            // decode alone.
            if (b >= FirstLead && b <= LastLead && i + 1 < n)
            {
                const uint32_t pair = pairs[PairIndex(b, p[i + 1])];
                if (pair != 0) [[likely]]
                {
                    std::memcpy(out, &pair, 4); // little-endian: the UTF-8 bytes come first
                    out += pair >> 24;
                    i += 2;
                    continue;
                }
            }
            if (const uint32_t single = singles[b - 0x80]; single != 0)
            {
                std::memcpy(out, &single, 4);
                out += single >> 24;
                ++i;
                continue;
            }
            *out++ = '?';
            // A lead byte at the very end is an incomplete character: the converter passes over it.
            i += UndecodableLength(TextEncoding::Kind::CodePage936, p + i, n - i);
        }
        return out;
    }

    // Writes the code page 936 bytes of text at out (room for text.size() bytes) as long as the text
    // holds ASCII and well-formed two- and three-byte UTF-8; returns the end and sets `read` to the
    // bytes consumed. The rest (ill-formed or cut UTF-8, characters beyond the basic plane) is left
    // to the converter, whose handling of it the table does not restate.
    uint8_t* Encode(std::string_view text, uint8_t* out, size_t& read) const noexcept
    {
        const uint16_t* const reverse = Cp936::Reverse;
        const auto* const p = reinterpret_cast<const uint8_t*>(text.data());
        const size_t n = text.size();
        // Output never runs ahead of input, so the wide stores below stay inside the buffer: eight
        // bytes land at most where they were read, and a character of two or three bytes stores two.
        size_t i = EncodeWide(reverse, p, n, out);
        // The last seven bytes, and whatever the wide loop left: the same rules, read byte by byte.
        while (i < n)
        {
            const uint32_t b0 = p[i];
            if (b0 < 0x80)
            {
                *out++ = static_cast<uint8_t>(b0);
                ++i;
                continue;
            }
            uint32_t cp;
            if (b0 >= 0xE0)
            {
                if (b0 > 0xEF || n - i < 3)
                {
                    break;
                }
                const uint32_t b1 = p[i + 1], b2 = p[i + 2];
                cp = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
                // Continuation bytes, no overlong form, no surrogate.
                if (((b1 | b2 << 8) & 0xC0C0) != 0x8080 || cp < 0x800 || cp - 0xD800 < 0x800)
                {
                    break;
                }
                i += 3;
            }
            else
            {
                if (b0 < 0xC2 || n - i < 2 || (p[i + 1] & 0xC0) != 0x80)
                {
                    break;
                }
                cp = (b0 & 0x1F) << 6 | (p[i + 1] & 0x3F);
                i += 2;
            }
            const uint16_t bytes = reverse[cp];
            std::memcpy(out, &bytes, 2);
            out += bytes > 0xFF ? 2 : 1;
        }
        read = i;
        return out;
    }

private:
    // The loop of Encode while eight bytes remain: one load of eight bytes per character or ASCII run,
    // one test of a character's whole form, two bytes stored and the step computed. Leaves the first
    // character it does not take (and the last seven bytes) to the byte loop; returns where it stopped.
    static size_t EncodeWide(const uint16_t* reverse, const uint8_t* p, size_t n, uint8_t*& outRef) noexcept
    {
        if (n < 8)
        {
            return 0;
        }
        uint8_t* out = outRef;
        const uint8_t* in = p;
        const uint8_t* const last = p + (n - 8);
        while (in <= last)
        {
            uint64_t word;
            std::memcpy(&word, in, 8);
            const auto head = static_cast<uint32_t>(word);
            uint32_t cp;
            if ((head & 0xC0C0F0) == 0x8080E0) [[likely]]
            {
                // 1110xxxx 10xxxxxx 10xxxxxx, neither overlong nor a surrogate.
                cp = (head & 0x0F) << 12 | (head >> 2 & 0xFC0) | (head >> 16 & 0x3F);
                if (cp < 0x800 || cp - 0xD800 < 0x800) [[unlikely]]
                {
                    break;
                }
                in += 3;
            }
            else if ((head & 0x80) == 0)
            {
                if ((word & 0x8080808080808080u) == 0)
                {
                    std::memcpy(out, &word, 8);
                    out += 8;
                    in += 8;
                    continue;
                }
                *out++ = static_cast<uint8_t>(head);
                ++in;
                continue;
            }
            else if ((head & 0xC0E0) == 0x80C0 && (head & 0x1E) != 0)
            {
                // 110xxxxx 10xxxxxx from 0xC2 on (0xC0 and 0xC1 are overlong).
                cp = (head & 0x1F) << 6 | (head >> 8 & 0x3F);
                in += 2;
            }
            else
            {
                break;
            }
            const uint16_t bytes = reverse[cp];
            std::memcpy(out, &bytes, 2);
            out += bytes > 0xFF ? 2 : 1;
        }
        outRef = out;
        return static_cast<size_t>(in - p);
    }
};

// Decoding room a text may keep beyond what it holds: a short field's, never a whole file's.
constexpr size_t kKeptRoom = 4096;

const TextEncoding& Probed(const TextEncoding& encoding)
{
    // Fails on every call when the C library lacks the converter, so callers see why.
    static const bool gbk = HasConverters("CP936");
    static const bool big5 = HasConverters("BIG5");
    if (!(encoding.GetKind() == TextEncoding::Kind::Big5 ? big5 : gbk))
    {
        throw std::runtime_error(std::string("no converter for the text encoding ") + encoding.Name().data());
    }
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

// The probe's result is kept once it succeeded; a failed probe is not kept, so every call throws.
const TextEncoding& TextEncoding::GBK()
{
    static const TextEncoding encoding(Kind::CodePage936, "CP936");
    static const TextEncoding& probed = Probed(encoding);
    return probed;
}

const TextEncoding& TextEncoding::Big5()
{
    static const TextEncoding encoding(Kind::Big5, "BIG5");
    static const TextEncoding& probed = Probed(encoding);
    return probed;
}

std::vector<uint8_t> TextEncoding::GetBytes(std::string_view text) const
{
    if (m_Kind == Kind::Utf8)
    {
        const std::string valid = Utf16::Sanitize(text);
        return {valid.begin(), valid.end()};
    }
    if (m_Kind != Kind::CodePage936)
    {
        return IsAscii(text) ? std::vector<uint8_t>(text.begin(), text.end()) : GetBytesByConverter(text);
    }
    // Every character the table takes writes at most as many bytes as it reads.
    std::vector<uint8_t> out(text.size());
    size_t read = 0;
    const uint8_t* end = CodePage936Table::Instance().Encode(text, out.data(), read);
    out.resize(static_cast<size_t>(end - out.data()));
    if (read < text.size())
    {
        const std::vector<uint8_t> rest = GetBytesByConverter(text.substr(read));
        out.insert(out.end(), rest.begin(), rest.end());
    }
    return out;
}

std::vector<uint8_t> TextEncoding::GetBytesByConverter(std::string_view text) const
{
    if (m_Kind == Kind::Utf8)
    {
        return GetBytes(text);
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
    std::string out;
    GetString(bytes, out);
    return out;
}

void TextEncoding::GetString(std::span<const uint8_t> bytes, std::string& out) const
{
    const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Code page 936 first: every wire text comes this way.
    if (m_Kind == Kind::CodePage936) [[likely]]
    {
        // The table copies ASCII as it is, so it needs no scan for it first. It writes straight into the
        // text, sized for the longest output and cut back to what was written; a pooled text keeps its
        // capacity, so the next decode of a like field neither allocates nor copies. Room taken for a long
        // text that decoded much shorter is given back.
        const size_t most = bytes.size() * 3 + 4;
        const auto* own = reinterpret_cast<const uint8_t*>(out.data());
        if (bytes.data() >= own && bytes.data() < own + out.capacity())
        {
            // The bytes lie in the text itself, which sizing it would move: decoded from a copy.
            const std::vector<uint8_t> copy(bytes.begin(), bytes.end());
            GetString(copy, out);
            return;
        }
        out.resize(most);
        const char* end = CodePage936Table::Instance().Decode(bytes.data(), bytes.size(), out.data());
        out.resize(static_cast<size_t>(end - out.data()));
        if (most > kKeptRoom && out.size() < out.capacity() / 2)
        {
            out.shrink_to_fit();
        }
        return;
    }
    if (m_Kind == Kind::Utf8)
    {
        out = Utf16::Sanitize(input);
        return;
    }
    if (IsAscii(input))
    {
        out.assign(input);
        return;
    }
    out = GetStringByConverter(bytes);
}

std::string TextEncoding::GetStringByConverter(std::span<const uint8_t> bytes) const
{
    const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (m_Kind == Kind::Utf8)
    {
        return Utf16::Sanitize(input);
    }
    std::string out;
    Convert(t_Converters.Get(m_Kind, m_Name, false), input, out,
            [&](const char* at, size_t left)
            { return UndecodableLength(m_Kind, reinterpret_cast<const uint8_t*>(at), left); });
    return out;
}

} // namespace CorvaFramework
