#include "game/app/PlayerTextGate.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "framework/record/ClipName.h"
#include "framework/text/Utf16.h"

namespace CorvaGame::PlayerTextGate
{

namespace
{

constexpr std::string_view OpenBracket = "\xE3\x80\x90";  // 【
constexpr std::string_view CloseBracket = "\xE3\x80\x91"; // 】
constexpr std::string_view Separator = "\xE2\x80\x8B";    // U+200B, zero width
constexpr std::string_view PlayerNameWindow = "playerName";
constexpr std::string_view TeamApplyWindow = "申请入队";

// The full-width look-alike of a character that opens, closes or splits mark-up; empty for others.
std::string_view FullWidth(char c, bool inField)
{
    switch (c)
    {
    case '<':
        return "\xEF\xBC\x9C";
    case '>':
        return "\xEF\xBC\x9E";
    case '#':
        return "\xEF\xBC\x83";
    case ',':
        return inField ? "\xEF\xBC\x8C" : "";
    case ':':
        return inField ? "\xEF\xBC\x9A" : "";
    case ';':
        return inField ? "\xEF\xBC\x9B" : "";
    default:
        return "";
    }
}

void AppendEscaped(std::string& out, std::string_view text, bool inField)
{
    for (const char c : text)
    {
        const std::string_view wide = FullWidth(c, inField);
        if (wide.empty())
        {
            out += c;
        }
        else
        {
            out += wide;
        }
    }
}

std::string Field(std::string_view text)
{
    std::string out;
    AppendEscaped(out, text, true);
    return out;
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsAlnum(char c)
{
    return IsUpper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

template <class T> std::optional<T> Number(std::string_view digits)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > std::numeric_limits<T>::max())
    {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

struct Pair
{
    std::string_view key;
    std::string_view value;
};

// "KEY:value,KEY:value": each key once, each value non-empty; none otherwise.
std::optional<std::vector<Pair>> Pairs(std::string_view body)
{
    std::vector<Pair> pairs;
    for (size_t at = 0; at <= body.size();)
    {
        const size_t comma = std::min(body.find(',', at), body.size());
        const std::string_view piece = body.substr(at, comma - at);
        const size_t colon = piece.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == piece.size())
        {
            return std::nullopt;
        }
        const Pair pair{piece.substr(0, colon), piece.substr(colon + 1)};
        for (const Pair& seen : pairs)
        {
            if (seen.key == pair.key)
            {
                return std::nullopt;
            }
        }
        pairs.push_back(pair);
        at = comma + 1;
    }
    return pairs;
}

// The value of `key`, or none; `known` counts the keys found so that unknown keys can be refused.
std::optional<std::string_view> Value(const std::vector<Pair>& pairs, std::string_view key, size_t& known)
{
    for (const Pair& pair : pairs)
    {
        if (pair.key == key)
        {
            ++known;
            return pair.value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Face(const std::vector<Pair>& pairs)
{
    if (pairs.size() != 2 || pairs[0].key != "X" || pairs[1].key != "Y")
    {
        return std::nullopt;
    }
    const auto bag = Number<uint16_t>(pairs[0].value);
    const auto icon = Number<uint64_t>(pairs[1].value);
    if (!bag || !icon)
    {
        return std::nullopt;
    }
    return EmojiCode(*bag, *icon);
}

std::optional<std::string> Item(const std::vector<Pair>& pairs)
{
    size_t known = 0;
    const auto shown = Value(pairs, "STR", known);
    const auto owner = Value(pairs, "OWERGUID", known);
    const auto item = Value(pairs, "ITEMGUID", known);
    const auto grade = Value(pairs, "ITEMGRADE", known);
    if (known != pairs.size() || !shown || !owner || !item || !grade)
    {
        return std::nullopt;
    }
    const auto ownerId = Number<uint64_t>(*owner);
    const auto itemId = Number<uint64_t>(*item);
    const auto gradeValue = Number<uint8_t>(*grade);
    if (!ownerId || !itemId || !gradeValue || !shown->starts_with(OpenBracket) ||
        !shown->ends_with(CloseBracket) || shown->size() < OpenBracket.size() + CloseBracket.size())
    {
        return std::nullopt;
    }
    const std::string_view name =
        shown->substr(OpenBracket.size(), shown->size() - OpenBracket.size() - CloseBracket.size());
    return ItemLink(Field(name), std::to_string(*ownerId), std::to_string(*itemId), *gradeValue);
}

std::optional<std::string> Record(const std::vector<Pair>& pairs)
{
    if (pairs.size() != 1 || pairs[0].key != "RecordName")
    {
        return std::nullopt;
    }
    // The voice module's own rule: a clip it can keep and fetch is one a link can carry.
    const std::string_view clip = pairs[0].value;
    if (!CorvaFramework::ClipName::IsValid(clip))
    {
        return std::nullopt;
    }
    return "#RECORDLINK<RecordName:" + std::string(clip) + ">#";
}

// "leader;target;min;max" with the three numbers checked.
std::optional<std::string> TeamParam(std::string_view param)
{
    std::vector<std::string_view> pieces;
    for (size_t at = 0; at <= param.size() && pieces.size() <= 4;)
    {
        const size_t semicolon = std::min(param.find(';', at), param.size());
        pieces.push_back(param.substr(at, semicolon - at));
        at = semicolon + 1;
    }
    if (pieces.size() != 4 || pieces[0].empty())
    {
        return std::nullopt;
    }
    std::string out = Field(pieces[0]);
    for (size_t i = 1; i < 4; ++i)
    {
        const auto number = Number<uint32_t>(pieces[i]);
        if (!number)
        {
            return std::nullopt;
        }
        out += ";" + std::to_string(*number);
    }
    return out;
}

// Free pieces, each a shown text.
std::string TextParam(std::string_view param)
{
    std::string out;
    for (size_t at = 0; at <= param.size();)
    {
        const size_t semicolon = std::min(param.find(';', at), param.size());
        if (at != 0)
        {
            out += ';';
        }
        out += Field(param.substr(at, semicolon - at));
        at = semicolon + 1;
    }
    return out;
}

std::optional<std::string> Window(const std::vector<Pair>& pairs)
{
    size_t known = 0;
    const auto window = Value(pairs, "WND", known);
    const auto shown = Value(pairs, "STR", known);
    const auto param = Value(pairs, "PARAM", known);
    if (known != pairs.size() || !window)
    {
        return std::nullopt;
    }
    if (*window == PlayerNameWindow && shown)
    {
        std::string link = "#UILINK<WND:playerName,STR:" + Field(*shown);
        if (param)
        {
            link += ",PARAM:" + TextParam(*param);
        }
        return link + ">#";
    }
    if (*window == TeamApplyWindow && param)
    {
        const auto team = TeamParam(*param);
        if (!team)
        {
            return std::nullopt;
        }
        std::string link = "#UILINK<WND:" + std::string(TeamApplyWindow) + ",PARAM:" + *team;
        if (shown)
        {
            link += ",STR:" + Field(*shown);
        }
        return link + ">#";
    }
    return std::nullopt;
}

// The link that starts with the '#' at `at`, rebuilt, and the bytes it spans; none when no allowed link
// stands there whole. A body ends at the next '#', so each byte is looked at by one attempt only.
std::optional<std::string> LinkAt(std::string_view text, size_t at, size_t& length)
{
    size_t open = at + 1;
    while (open < text.size() && IsUpper(text[open]))
    {
        ++open;
    }
    if (open >= text.size() || text[open] != '<')
    {
        return std::nullopt;
    }
    const std::string_view kind = text.substr(at + 1, open - at - 1);
    const size_t close = text.find('#', open + 1);
    if (close == std::string_view::npos || close < open + 2 || text[close - 1] != '>')
    {
        return std::nullopt;
    }
    const auto pairs = Pairs(text.substr(open + 1, close - 1 - (open + 1)));
    if (!pairs)
    {
        return std::nullopt;
    }
    std::optional<std::string> link;
    if (kind == "FACE")
        link = Face(*pairs);
    else if (kind == "ITEMLINK")
        link = Item(*pairs);
    else if (kind == "RECORDLINK")
        link = Record(*pairs);
    else if (kind == "UILINK")
        link = Window(*pairs);
    length = close + 1 - at;
    return link;
}

} // namespace

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, false);
    return out;
}

std::string Pass(std::string_view raw)
{
    const std::string text = CorvaFramework::Utf16::Sanitize(raw);
    std::string out;
    out.reserve(text.size());
    bool afterLink = false;
    for (size_t at = 0; at < text.size();)
    {
        const char c = text[at];
        if (c == '#')
        {
            size_t length = 0;
            if (const auto link = LinkAt(text, at, length))
            {
                if (!out.empty() && IsAlnum(out.back()))
                {
                    out += Separator;
                }
                out += *link;
                at += length;
                afterLink = true;
                continue;
            }
        }
        if (afterLink && IsUpper(c))
        {
            out += Separator;
        }
        afterLink = false;
        const std::string_view wide = FullWidth(c, false);
        if (wide.empty())
        {
            out += c;
        }
        else
        {
            out += wide;
        }
        ++at;
    }
    return out;
}

std::string EmojiCode(uint64_t bag, uint64_t icon)
{
    return "#FACE<X:" + std::to_string(bag) + ",Y:" + std::to_string(icon) + ">#";
}

std::string ItemLink(std::string_view name, std::string_view ownerGuid, std::string_view itemGuid,
                     uint64_t grade)
{
    return "#ITEMLINK<STR:【" + std::string(name) + "】,OWERGUID:" + std::string(ownerGuid) +
           ",ITEMGUID:" + std::string(itemGuid) + ",ITEMGRADE:" + std::to_string(grade) + ">#";
}

std::string PlayerLink(std::string_view name)
{
    return "#UILINK<WND:playerName,STR:" + Field(name) + ">#";
}

} // namespace CorvaGame::PlayerTextGate
