/*
 * Splits an id text at its separator and converts the parts to numbers, all or nothing: one bad
 * part refuses the whole text. ParseIds does the work, and Parse adds the comparison with the
 * claimed count.
 */
#include "protocol/messages/ScriptIdList.h"

#include "platform/runtime/NumberText.h"

namespace NetworkProtocol
{

namespace
{

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<uint64_t> ParseId(std::string_view part)
{
    uint64_t id = 0;
    if (!Platform::Runtime::TryParse(part, id))
    {
        return std::nullopt;
    }
    return id;
}

} // namespace

std::optional<std::vector<uint64_t>> ScriptIdList::Parse(std::string_view text, char separator, int64_t count)
{
    std::optional<std::vector<uint64_t>> ids = ParseIds(text, separator);
    // The sign is tested before the cast, which would turn -1 into a huge number.
    if (!ids || count < 0 || static_cast<uint64_t>(count) != ids->size())
    {
        return std::nullopt;
    }
    return ids;
}

std::optional<std::vector<uint64_t>> ScriptIdList::ParseIds(std::string_view text, char separator)
{
    std::vector<uint64_t> ids;
    while (!text.empty())
    {
        const size_t end = text.find(separator);
        const std::string_view part = TrimBlanks(text.substr(0, end));
        // The text moves on before the part is judged, so an empty part can be skipped without
        // looping on it: "3;; 5;" gives 3 and 5.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (part.empty())
        {
            continue;
        }
        const std::optional<uint64_t> id = ParseId(part);
        if (!id)
        {
            return std::nullopt;
        }
        ids.push_back(*id);
    }
    return ids;
}

} // namespace NetworkProtocol
