/*
 * Turns text into a printable form for log output. Two walks share AppendShown, which picks the
 * escape for one decoded character: LogSafeText decodes every character, doubles backslashes and
 * stops at a byte limit, while AppendEscaped copies plain runs undecoded, leaves backslashes alone
 * and has no limit. Both move on by the decoder's byteLength, and no state is kept between calls.
 */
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

// Appends the shown form of one decoded character (or one ill-formed subpart) starting at `at`.
void AppendShown(std::string& shown, std::string_view text, size_t at, const Utf16::DecodedChar& decoded,
                 bool escapeBackslash)
{
    // The raw input bytes are shown here, not the decoder's code point, so a stray 0xFF reads
    // "\xFF".
    if (!decoded.wellFormed)
    {
        for (uint32_t i = 0; i < decoded.byteLength; ++i)
        {
            AppendByteEscape(shown, static_cast<unsigned char>(text[at + i]));
        }
        return;
    }
    const char32_t c = decoded.codePoint;
    switch (c)
    {
    case U'\n':
        shown += "\\n";
        return;
    case U'\r':
        shown += "\\r";
        return;
    case U'\t':
        shown += "\\t";
        return;
    // Doubling keeps a typed backslash and "n" distinct from the escape of a real line feed.
    case U'\\':
        shown += escapeBackslash ? "\\\\" : "\\";
        return;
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
        shown.append(text.substr(at, decoded.byteLength));
    }
}

// Printable ASCII and the tab, copied as they are without decoding: a tab neither ends a line nor
// drives a terminal, and the client's own lines (the script print's separators) use it.
bool IsPlainAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7F) || c == '\t';
}

void AppendEscaped(std::string& out, std::string_view text, bool keepLineFeeds)
{
    size_t at = 0;
    while (at < text.size())
    {
        size_t plain = at;
        while (plain < text.size() && IsPlainAscii(text[plain]))
        {
            ++plain;
        }
        out.append(text.substr(at, plain - at));
        at = plain;
        if (at == text.size())
        {
            break;
        }
        // Must come before decoding, since AppendShown would turn the line feed into an escape.
        if (keepLineFeeds && text[at] == '\n')
        {
            out.push_back('\n');
            ++at;
            // An empty line gets no indent: "a\n\nb" becomes "a\n\n  b", the second line feed
            // indenting the "b".
            if (at < text.size() && text[at] != ' ' && text[at] != '\n')
            {
                out.append("  ");
            }
            continue;
        }
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(text, at);
        AppendShown(out, text, at, decoded, false);
        at += decoded.byteLength;
    }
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
        std::string shown;
        AppendShown(shown, text, at, decoded, true);
        // The limit counts escaped bytes, and the note comes on top of it: with maxBytes 4, "abc"
        // and a line feed needs 3 + 2, so the result is "abc ...(+1 bytes)".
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

void AppendEscapedLine(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, false);
}

void AppendEscapedBlock(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, true);
}

} // namespace CorvaFramework
