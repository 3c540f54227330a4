/*
 * Parses a type name into nested TypeNameParts by recursive descent, and compares two such
 * results. ParseTypeName builds a one-use NameParser whose Top reads the whole text; Type reads a
 * name, its generic arguments and its array suffixes, and hands bracketed lists to Arguments,
 * which calls Type again for each entry. All of them advance the shared cursor m_Pos, so every
 * step relies on the previous one having stopped exactly on the next delimiter. A failure at any
 * depth travels up as an empty result, never as a partial one.
 */
#include "platform/runtime/TypeRegistryName.h"

#include "platform/runtime/TypeRegistry.h"

namespace Platform::Runtime
{

namespace
{

// Greatest depth Type accepts: the outermost name is depth 0, so arguments may nest 16 levels
// below it. This bounds the recursion, and with it the stack, for hostile or damaged text.
constexpr int kMaxNesting = 16;

// Returns a view into the caller's characters, so the result must be copied before they go away.
// Text made only of blanks gives an empty view.
std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

class NameParser
{
public:
    explicit NameParser(std::string_view text) : m_Text(text) {}

    // A full name with an optional top-level assembly, and nothing after it.
    std::optional<TypeNameParts> Top()
    {
        auto parts = Type(0);
        if (!parts)
        {
            return std::nullopt;
        }
        if (Peek() == ',')
        {
            // Everything after the first top-level comma is the qualifier, later commas included:
            // "Ns.T, Asm, Version=1" gives "Asm, Version=1". A comma with nothing behind it is
            // refused.
            ++m_Pos;
            parts->assembly = std::string(Trim(m_Text.substr(m_Pos)));
            if (parts->assembly.empty() || parts->assembly.find_first_of("[]") != std::string::npos)
            {
                return std::nullopt;
            }
            m_Pos = m_Text.size();
        }
        SkipBlanks();
        if (m_Pos != m_Text.size())
        {
            return std::nullopt;
        }
        return parts;
    }

private:
    // The end of the text reads as '\0', which matches no delimiter, so callers can test the next
    // character without a bounds check.
    char Peek() const { return m_Pos < m_Text.size() ? m_Text[m_Pos] : '\0'; }
    char PeekAt(size_t offset) const
    {
        return m_Pos + offset < m_Text.size() ? m_Text[m_Pos + offset] : '\0';
    }
    void SkipBlanks()
    {
        while (Peek() == ' ')
        {
            ++m_Pos;
        }
    }

    std::optional<TypeNameParts> Type(int depth)
    {
        if (depth > kMaxNesting)
        {
            return std::nullopt;
        }
        SkipBlanks();
        TypeNameParts parts;
        const size_t start = m_Pos;
        // The name ends at a bracket or comma, which stays unread for the caller to interpret. The
        // cast matters where char is signed: without it, bytes of 0x80 and above, as in UTF-8
        // names, would be negative and be refused as control characters.
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '[' && m_Text[m_Pos] != ']' && m_Text[m_Pos] != ',')
        {
            const char c = m_Text[m_Pos];
            if (c == '*' || c == '&' || static_cast<unsigned char>(c) < 0x20)
            {
                return std::nullopt;
            }
            ++m_Pos;
        }
        parts.name = std::string(Trim(m_Text.substr(start, m_Pos - start)));
        if (parts.name.empty())
        {
            return std::nullopt;
        }
        // "[" directly followed by "]" is an array suffix; anything else opens an argument list,
        // which needs a backtick in the name. "Ns.T[Ns.A]" is therefore refused, while
        // "Ns.T`1[Ns.A][]" takes the argument first and then arrayDepth 1.
        if (Peek() == '[' && PeekAt(1) != ']')
        {
            if (parts.name.find('`') == std::string::npos || !Arguments(parts, depth))
            {
                return std::nullopt;
            }
        }
        while (Peek() == '[')
        {
            if (PeekAt(1) != ']')
            {
                return std::nullopt;
            }
            m_Pos += 2;
            ++parts.arrayDepth;
        }
        return parts;
    }

    // Entered with the cursor on the opening bracket, and on success leaves it just past the
    // matching closing one. An entry in its own brackets may carry an assembly; in a bare entry a
    // comma starts the next argument, so "D`2[A,B]" has two arguments and "D`2[[A,B],C]" has A
    // from assembly B, then C.
    bool Arguments(TypeNameParts& parts, int depth)
    {
        ++m_Pos; // '['
        while (true)
        {
            SkipBlanks();
            std::optional<TypeNameParts> argument;
            if (Peek() == '[')
            {
                ++m_Pos;
                argument = Type(depth + 1);
                if (!argument)
                {
                    return false;
                }
                if (Peek() == ',')
                {
                    ++m_Pos;
                    const size_t close = m_Text.find(']', m_Pos);
                    if (close == std::string_view::npos)
                    {
                        return false;
                    }
                    const std::string_view assembly = m_Text.substr(m_Pos, close - m_Pos);
                    if (assembly.find('[') != std::string_view::npos || Trim(assembly).empty())
                    {
                        return false;
                    }
                    argument->assembly = std::string(Trim(assembly));
                    // Stop on the bracket rather than past it, so the check below closes entries
                    // with and without an assembly alike.
                    m_Pos = close;
                }
                if (Peek() != ']')
                {
                    return false;
                }
                ++m_Pos;
            }
            else
            {
                argument = Type(depth + 1);
                if (!argument)
                {
                    return false;
                }
            }
            parts.arguments.push_back(std::move(*argument));
            SkipBlanks();
            if (Peek() == ',')
            {
                // Another entry must follow: after a trailing comma, as in "D`1[A,]", Type finds
                // an empty name and the whole parse fails.
                ++m_Pos;
                continue;
            }
            if (Peek() == ']')
            {
                ++m_Pos;
                return true;
            }
            return false;
        }
    }

    // Not owned; the text must outlive the parser. The results hold their own strings.
    std::string_view m_Text;
    size_t m_Pos = 0;
};

} // namespace

std::optional<TypeNameParts> ParseTypeName(std::string_view text)
{
    return NameParser(text).Top();
}

bool SameTypeName(const TypeNameParts& a, const TypeNameParts& b)
{
    if (a.name != b.name || a.arrayDepth != b.arrayDepth || a.arguments.size() != b.arguments.size())
    {
        return false;
    }
    // A missing assembly matches any other, so the relation is not transitive: "T" equals both "T,
    // A" and "T, B", yet those two differ. Don't use it as the equality of a hashed or sorted
    // container.
    if (!a.assembly.empty() && !b.assembly.empty() &&
        AssemblySimpleName(a.assembly) != AssemblySimpleName(b.assembly))
    {
        return false;
    }
    for (size_t i = 0; i < a.arguments.size(); ++i)
    {
        if (!SameTypeName(a.arguments[i], b.arguments[i]))
        {
            return false;
        }
    }
    return true;
}

} // namespace Platform::Runtime
