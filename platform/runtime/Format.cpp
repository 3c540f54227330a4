#include "platform/runtime/Format.h"

namespace Platform::Runtime
{
namespace
{

// The runtime caps index and width digits here; larger values cannot be meant.
constexpr std::size_t kDigitLimit = 1000000;

[[noreturn]] void ThrowBadFormat()
{
    throw FormatException();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// UTF-16 code units of UTF-8 text: one per character, two for those beyond the basic plane.
std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

class FormatReader
{
public:
    explicit FormatReader(std::string_view format) : m_Format(format) {}

    bool AtEnd() const { return m_Pos == m_Format.size(); }
    char Peek() const { return m_Format[m_Pos]; }
    char Next() { return m_Format[m_Pos++]; }

    // Copies text, "{{" and "}}" unescaped, up to a lone `stop` brace, which it consumes; false when the
    // text ends first. The other brace alone is malformed.
    bool CopyUntil(std::string& out, char stop)
    {
        while (!AtEnd())
        {
            const char c = Next();
            if (c == '{' || c == '}')
            {
                if (!AtEnd() && Peek() == c)
                    ++m_Pos;
                else if (c == stop)
                    return true;
                else
                    ThrowBadFormat();
            }
            out += c;
        }
        return false;
    }

    std::size_t Number()
    {
        if (AtEnd() || !IsDigit(Peek()))
            ThrowBadFormat();
        std::size_t value = 0;
        do
        {
            value = value * 10 + static_cast<std::size_t>(Next() - '0');
            RequireMore();
        } while (IsDigit(Peek()) && value < kDigitLimit);
        return value;
    }

    void SkipBlanks()
    {
        while (!AtEnd() && Peek() == ' ')
            ++m_Pos;
        RequireMore();
    }

    void RequireMore() const
    {
        if (AtEnd())
            ThrowBadFormat();
    }

private:
    std::string_view m_Format;
    std::size_t m_Pos = 0;
};

void AppendAligned(std::string& out, const Detail::ArgRef& arg, std::string_view format, std::size_t width,
                   bool leftAlign)
{
    const std::size_t start = out.size();
    arg.append(out, arg.value, format);
    if (width == 0)
        return;
    const std::size_t length = Utf16Length(std::string_view(out).substr(start));
    if (length >= width)
        return;
    if (leftAlign)
        out.append(width - length, ' ');
    else
        out.insert(start, width - length, ' ');
}

} // namespace

namespace Detail
{
std::string FormatRefs(std::string_view format, std::span<const ArgRef> args)
{
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    FormatReader reader(format);
    while (reader.CopyUntil(out, '{'))
    {
        const std::size_t index = reader.Number();
        if (index >= args.size())
            throw FormatException(FormatException::kBadIndex);
        reader.SkipBlanks();
        std::size_t width = 0;
        bool leftAlign = false;
        if (reader.Peek() == ',')
        {
            reader.Next();
            reader.SkipBlanks();
            if (reader.Peek() == '-')
            {
                leftAlign = true;
                reader.Next();
            }
            width = reader.Number();
        }
        reader.SkipBlanks();
        std::string itemFormat;
        if (reader.Peek() == ':')
        {
            reader.Next();
            if (!reader.CopyUntil(itemFormat, '}'))
                ThrowBadFormat();
        }
        else if (reader.Next() != '}')
        {
            ThrowBadFormat();
        }
        AppendAligned(out, args[index], itemFormat, width, leftAlign);
    }
    return out;
}
} // namespace Detail

FormatArg::FormatArg(const char* text)
{
    if (text != nullptr)
        m_Value = std::string(text);
}

FormatArg::FormatArg(const std::optional<std::string>& text)
{
    if (text)
        m_Value = *text;
}

void FormatArg::AppendTo(std::string& out, std::string_view format) const
{
    std::visit(
        [&](const auto& value)
        {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<T, std::monostate>)
                return;
            else if constexpr (std::same_as<T, Signed> || std::same_as<T, Unsigned>)
                AppendInteger(out, value.value, value.byteWidth, format);
            else
                Detail::AppendValue<T>(out, &value, format);
        },
        m_Value);
}

std::string FormatArg::ToString(std::string_view format) const
{
    std::string out;
    AppendTo(out, format);
    return out;
}

std::string Format(std::string_view format, std::span<const FormatArg> args)
{
    std::vector<Detail::ArgRef> refs;
    refs.reserve(args.size());
    for (const FormatArg& arg : args)
        refs.push_back(Detail::MakeRef(arg));
    return Detail::FormatRefs(format, refs);
}

} // namespace Platform::Runtime
