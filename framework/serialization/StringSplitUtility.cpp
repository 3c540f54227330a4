/*
 * Cuts delimited text into lists, rows and maps of strings that own their characters. Split does
 * the basic work and SplitByLine is Split on newlines; SplitPart and SplitDictionary take those
 * trimmed lines and cut each one again. SplitArray runs a loop of its own because it neither trims
 * nor stops at an empty piece. An empty input gives nullopt, which stays distinct from a text that
 * merely yields no items.
 */
#include "framework/serialization/StringSplitUtility.h"

#include "framework/serialization/TextSegments.h"
#include "framework/text/Utf16.h"

namespace CorvaFramework
{
namespace
{
bool IsComment(std::string_view item) noexcept
{
    return item.starts_with('#');
}
} // namespace

std::optional<std::vector<std::string>> StringSplitUtility::Split(std::string_view data,
                                                                  std::string_view separators)
{
    if (data.empty())
    {
        return std::nullopt;
    }
    std::vector<std::string> result;
    for (const std::string_view piece : TextSegments::SplitAny(data, separators))
    {
        // Both tests look at the untrimmed piece: blanks are kept as an empty text, " #x" is no comment.
        if (piece.empty())
        {
            // Text after the first empty piece is ignored: "a\n\nb" split by line gives only "a",
            // and a text that starts with a separator gives an empty list.
            break;
        }
        if (!IsComment(piece))
        {
            result.emplace_back(Utf16::TrimWhiteSpace(piece));
        }
    }
    return result;
}

std::optional<std::vector<std::string>> StringSplitUtility::SplitByLine(std::string_view data)
{
    return Split(data, separatorline);
}

std::optional<std::vector<std::vector<std::string>>>
StringSplitUtility::SplitPart(std::string_view data, std::string_view separators)
{
    const auto lines = SplitByLine(data);
    if (!lines)
    {
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> result;
    for (const std::string& line : *lines)
    {
        if (line.empty())
        {
            // Split keeps a line of blanks as an empty text, and it ends the rows here: "a\n \nb"
            // yields the row for "a" alone.
            break;
        }
        // Split tests lines before trimming, so " #x" passes it and arrives as "#x"; this second
        // test drops it.
        if (IsComment(line))
        {
            continue;
        }
        // Runs of separators count as one, so "a\t\tb" gives two pieces and an empty column does
        // not hold its place.
        const auto pieces = TextSegments::SplitAnyNonEmpty(Utf16::TrimWhiteSpace(line), separators);
        if (!pieces.empty())
        {
            result.emplace_back(pieces.begin(), pieces.end());
        }
    }
    return result;
}

std::optional<std::vector<std::vector<std::string>>> StringSplitUtility::SplitConfigs(std::string_view data)
{
    return SplitPart(data, separator);
}

std::optional<std::unordered_map<std::string, std::string>>
StringSplitUtility::SplitDictionary(std::string_view data)
{
    const auto lines = SplitByLine(data);
    if (!lines)
    {
        return std::nullopt;
    }
    std::unordered_map<std::string, std::string> result;
    for (const std::string& line : *lines)
    {
        if (line.empty())
        {
            break;
        }
        if (IsComment(line))
        {
            continue;
        }
        const std::string_view trimmed = Utf16::TrimWhiteSpace(line);
        const size_t eq = trimmed.find('=');
        // The first "=" divides the line, so "a=b=c" maps "a" to "b=c". Lines without "=", or with
        // nothing before or after it, such as "=x" and "x=", are skipped.
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == trimmed.size())
        {
            continue;
        }
        // Trimming each side again removes the blanks around "=", so "a = b" is stored as "a" and
        // "b".
        result.insert_or_assign(std::string(Utf16::TrimWhiteSpace(trimmed.substr(0, eq))),
                                std::string(Utf16::TrimWhiteSpace(trimmed.substr(eq + 1))));
    }
    return result;
}

std::optional<std::vector<std::string>> StringSplitUtility::SplitArray(std::string_view data,
                                                                       std::string_view separators)
{
    if (data.empty())
    {
        return std::nullopt;
    }
    std::vector<std::string> result;
    for (const std::string_view piece : TextSegments::SplitAny(data, separators))
    {
        // Tested on the untrimmed piece: "a,,//b,#c, d" cut at "," keeps "a", "" and " d".
        if (!piece.starts_with("//") && !IsComment(piece))
        {
            result.emplace_back(piece);
        }
    }
    return result;
}

} // namespace CorvaFramework
