#include "framework/text/LogText.h"

#include "framework/text/Utf16.h"

namespace CorvaFramework
{

namespace
{

constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte)
{
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

void AppendUnitEscape(std::string& out, char32_t codePoint)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
    {
        out += kHex[(codePoint >> shift) & 0x0F];
    }
}

// The shown form of one decoded character (or one ill-formed subpart) starting at `at`.
std::string Shown(std::string_view text, size_t at, const Utf16::DecodedChar& decoded)
{
    std::string shown;
    if (!decoded.wellFormed)
    {
        for (uint32_t i = 0; i < decoded.byteLength; ++i)
        {
            AppendByteEscape(shown, static_cast<unsigned char>(text[at + i]));
        }
        return shown;
    }
    const char32_t c = decoded.codePoint;
    switch (c)
    {
    case U'\n':
        return "\\n";
    case U'\r':
        return "\\r";
    case U'\t':
        return "\\t";
    case U'\\':
        return "\\\\";
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F)
    {
        AppendByteEscape(shown, static_cast<unsigned char>(c));
    }
    else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029)
    {
        AppendUnitEscape(shown, c);
    }
    else
    {
        shown.assign(text.substr(at, decoded.byteLength));
    }
    return shown;
}

} // namespace

std::string LogSafeText(std::string_view text, size_t maxBytes)
{
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    size_t at = 0;
    while (at < text.size())
    {
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(text, at);
        const std::string shown = Shown(text, at, decoded);
        if (out.size() + shown.size() > maxBytes)
        {
            out += " ...(+" + std::to_string(text.size() - at) + " bytes)";
            return out;
        }
        out += shown;
        at += decoded.byteLength;
    }
    return out;
}

} // namespace CorvaFramework
