// Attribute mark-up of TextParser: the named constructs and the colour, select and automatic-colour
// blocks.
#include "framework/serialization/TextParser.h"

#include "framework/serialization/MarkupText.h"
#include "framework/serialization/TextSegments.h"

namespace CorvaFramework
{
namespace
{
using MarkupText::Framed;

// Start marks of the named constructs, in value order: AttributeStart and the member's name.
constexpr std::string_view NamedStarts[] = {
    "#LINK",     "#UILINK",   "#NPCLINK", "#OFFSET",       "#POS",  "#IMAGE",
    "#ITEMLINK", "#NAMELINK", "#SHOWUI",  "#FONTDISTANCE", "#FACE",
};
static_assert(std::size(NamedStarts) == static_cast<size_t>(TextParserAttribute::AttributeTotal));

struct Block
{
    std::string_view head;  // the colour text or list
    std::string_view inner; // the text the block encloses
    size_t end;             // just behind the end mark
};

// start, head, split, inner, end: the inner text runs to the first end mark after the split.
std::optional<Block> FindBlock(std::string_view text, size_t at, std::string_view start,
                               std::string_view split, std::string_view end)
{
    const std::optional<Framed> head = MarkupText::FindFramed(text, at, start, split);
    if (!head)
    {
        return std::nullopt;
    }
    const size_t innerBegin = head->end;
    const size_t endMark = text.find(end, innerBegin);
    if (endMark == std::string_view::npos)
    {
        return std::nullopt;
    }
    return Block{head->body, text.substr(innerBegin, endMark - innerBegin), endMark + end.size()};
}

std::optional<Block> FindColor(std::string_view text, size_t at)
{
    return FindBlock(text, at, TextParser::COLOR_START, TextParser::COLOR_Split, TextParser::COLOR_END);
}

std::optional<Block> FindAutoColor(std::string_view text, size_t at)
{
    return FindBlock(text, at, TextParser::AUTOCOLOR_START, TextParser::AUTOCOLOR_Split,
                     TextParser::AUTOCOLOR_END);
}

// start, inner, end.
std::optional<Block> FindFramedBlock(std::string_view text, size_t at, std::string_view start,
                                     std::string_view end)
{
    const std::optional<Framed> framed = MarkupText::FindFramed(text, at, start, end);
    if (!framed)
    {
        return std::nullopt;
    }
    return Block{{}, framed->body, framed->end};
}

std::optional<Block> FindSelect(std::string_view text, size_t at)
{
    return FindFramedBlock(text, at, TextParser::SELECT_START, TextParser::SELECT_END);
}

void AppendAutoColors(std::string_view list, std::vector<std::string>& colors)
{
    for (const std::string_view part : TextSegments::SplitAny(list, ","))
    {
        colors.emplace_back(part);
    }
}

// Runs `find` at the UTF-16 position; on success writes the inner text and moves the position.
template <class Find, class OnFound>
bool AtIndex(std::string_view text, int32_t& index, std::string& realytext, Find&& find, OnFound&& onFound)
{
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    if (!at)
    {
        return false;
    }
    const auto found = find(text, *at);
    if (!found)
    {
        return false;
    }
    onFound(*found);
    realytext.assign(found->inner);
    MarkupText::Advance(text, index, *at, found->end);
    return true;
}

// ---- Handlers of the named constructs ----------------------------------------------------------

using KeyValues = std::vector<Pair<std::string, std::string>>;

const Pair<std::string, std::string>* Find(const KeyValues& pairs, std::string_view key)
{
    for (const auto& pair : pairs)
    {
        if (pair.Key == key)
        {
            return &pair;
        }
    }
    return nullptr;
}

void ReadText(const KeyValues& pairs, std::string_view key, std::optional<std::string>& field)
{
    if (const auto* pair = Find(pairs, key))
    {
        field = pair->Value;
    }
}

template <class T, class Parse>
void ReadNumber(const KeyValues& pairs, std::string_view key, std::optional<T>& field, Parse&& parse)
{
    if (const auto* pair = Find(pairs, key))
    {
        field = parse(pair->Value); // a value that does not read leaves the field empty
    }
}

void ReadFloat(const KeyValues& pairs, std::string_view key, std::optional<float>& field)
{
    ReadNumber(pairs, key, field, MarkupText::ParseFloat);
}

void ReadId(const KeyValues& pairs, std::string_view key, std::optional<uint64_t>& field)
{
    ReadNumber(pairs, key, field, MarkupText::ParseUInt64);
}

void ReadInt(const KeyValues& pairs, std::string_view key, std::optional<int32_t>& field)
{
    ReadNumber(pairs, key, field, MarkupText::ParseInt32);
}

// The body's pairs when there are `least` to `most` of them, else none (the handler then fills
// nothing more).
std::optional<KeyValues> PairsWhere(std::string_view body, size_t least, size_t most)
{
    auto pairs = TextParser::ToKeyValue(body);
    if (!pairs || pairs->size() < least || pairs->size() > most)
    {
        return std::nullopt;
    }
    return pairs;
}

constexpr size_t Any = SIZE_MAX;

void OnLink(std::string_view body, RichData& data)
{
    data.LinkSTR = std::string(body);
    if (const auto pairs = PairsWhere(body, 1, Any))
    {
        ReadText(*pairs, "MAP", data.MAP);
        ReadText(*pairs, "STR", data.STR);
        ReadFloat(*pairs, "X", data.X);
        ReadFloat(*pairs, "Y", data.Y);
    }
}

void OnUiLink(std::string_view body, RichData& data)
{
    data.LinkSTR = std::string(body);
    if (const auto pairs = PairsWhere(body, 1, Any))
    {
        ReadText(*pairs, "WND", data.WND);
        ReadText(*pairs, "STR", data.STR);
        if (const auto* param = Find(*pairs, "PARAM"))
        {
            data.PARAM = TextParser::ToListValue(param->Value); // "PARAM:" leaves it absent
        }
    }
}

void OnNpcLink(std::string_view body, RichData& data)
{
    data.LinkSTR = std::string(body);
    if (const auto pairs = PairsWhere(body, 2, 2))
    {
        ReadText(*pairs, "STR", data.STR);
        ReadId(*pairs, "NPCID", data.NPCID);
    }
}

void OnPosition(std::string_view body, RichData& data)
{
    if (const auto pairs = PairsWhere(body, 2, 2))
    {
        ReadFloat(*pairs, "X", data.X);
        ReadFloat(*pairs, "Y", data.Y);
    }
}

void OnImage(std::string_view body, RichData& data)
{
    const auto pairs = TextParser::ToKeyValue(body);
    if (pairs && pairs->size() == 1)
    {
        if ((*pairs)[0].Key == "ID")
        {
            data.ID = MarkupText::ParseUInt64((*pairs)[0].Value);
        }
        return;
    }
    data.ID = MarkupText::ParseUInt64(body); // "#IMAGE1024#"
}

void OnItemLink(std::string_view body, RichData& data)
{
    if (const auto pairs = PairsWhere(body, 2, 2))
    {
        ReadText(*pairs, "STR", data.STR);
        ReadInt(*pairs, "ITEMID", data.ITEMID);
    }
}

void OnNameLink(std::string_view, RichData&) {}

void OnShowUi(std::string_view body, RichData& data)
{
    data.LinkSTR = std::string(body);
    if (const auto pairs = PairsWhere(body, 1, Any))
    {
        ReadText(*pairs, "STR", data.STR);
        ReadText(*pairs, "UIWndName", data.UIWndName);
        ReadInt(*pairs, "UIIndex", data.UIIndex);
    }
}

void OnFontDistance(std::string_view body, RichData& data)
{
    if (const auto pairs = PairsWhere(body, 1, 1); pairs && (*pairs)[0].Key == "DISX")
    {
        data.DISX = MarkupText::ParseFloat((*pairs)[0].Value);
    }
}

void OnFace(std::string_view body, RichData& data)
{
    if (const auto pairs = PairsWhere(body, 1, 1); pairs && (*pairs)[0].Key == "ID")
    {
        data.ID = MarkupText::ParseUInt64((*pairs)[0].Value);
    }
}

using Handler = void (*)(std::string_view, RichData&);
constexpr Handler FixedHandlers[] = {
    OnLink,     OnUiLink,   OnNpcLink, OnPosition,     OnPosition, OnImage,
    OnItemLink, OnNameLink, OnShowUi,  OnFontDistance, OnFace,
};

void CompleteHandlers(std::map<TextParserAttribute, TextParserAttributeToRichData>& table)
{
    for (size_t i = 0; i < std::size(FixedHandlers); ++i)
    {
        table.try_emplace(static_cast<TextParserAttribute>(i), FixedHandlers[i]);
    }
}
} // namespace

std::optional<KeyValues> TextParser::ToKeyValue(std::string_view text)
{
    if (text.empty())
    {
        return std::nullopt;
    }
    const size_t first = text.find_first_not_of("<>");
    if (first == std::string_view::npos)
    {
        return KeyValues{};
    }
    const std::string_view stripped = text.substr(first, text.find_last_not_of("<>") + 1 - first);
    KeyValues pairs;
    for (const std::string_view part : TextSegments::SplitAny(stripped, ","))
    {
        const auto pieces = TextSegments::SplitAny(part, ":");
        if (pieces.size() != 2)
        {
            break;
        }
        pairs.push_back({std::string(pieces[0]), std::string(pieces[1])});
    }
    return pairs;
}

std::optional<std::vector<std::string>> TextParser::ToListValue(std::string_view text)
{
    if (text.empty())
    {
        return std::nullopt;
    }
    const auto parts = TextSegments::SplitAny(text, ";");
    return std::vector<std::string>(parts.begin(), parts.end());
}

bool TextParser::ParseLink(std::string_view LinkStart, std::string_view LinkEnd, std::string_view text,
                           int32_t& index, std::string& realytext)
{
    return AtIndex(
        text, index, realytext,
        [&](std::string_view t, size_t at) { return FindFramedBlock(t, at, LinkStart, LinkEnd); },
        [](const Block&) {});
}

bool TextParser::ParseColor(std::string_view text, int32_t& index, std::vector<std::string>* colors,
                            std::string& realytext)
{
    return AtIndex(text, index, realytext, FindColor,
                   [&](const Block& block)
                   {
                       if (colors)
                       {
                           colors->emplace_back(block.head);
                       }
                   });
}

bool TextParser::ParseSELECT(std::string_view text, int32_t& index, std::string& realytext)
{
    return AtIndex(text, index, realytext, FindSelect, [](const Block&) {});
}

bool TextParser::ParseAutoColor(std::string_view text, int32_t& index, std::vector<std::string>* colors,
                                std::string& realytext)
{
    return AtIndex(text, index, realytext, FindAutoColor,
                   [&](const Block& block)
                   {
                       if (colors)
                       {
                           AppendAutoColors(block.head, *colors);
                       }
                   });
}

TextParserAttribute TextParser::ParseAttribute(std::string_view text, int32_t& index, std::string& realyText,
                                               RichData& richData)
{
    richData = RichData{};
    auto& handlers = State().ParserAttributeFun;
    CompleteHandlers(handlers);
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    if (!at || *at >= text.size() || text[*at] != '#')
    {
        return TextParserAttribute::None; // every construct starts with "#"
    }
    const auto found = [&](TextParserAttribute kind, std::string_view inner, size_t end)
    {
        realyText.assign(inner);
        MarkupText::Advance(text, index, *at, end);
        return kind;
    };
    // The three blocks are tried after each named construct that is not found; as they do not
    // depend on the construct, they are found right after LINK or not at all.
    for (size_t i = 0; i < std::size(NamedStarts); ++i)
    {
        const auto kind = static_cast<TextParserAttribute>(i);
        if (const auto named = MarkupText::FindFramed(text, *at, NamedStarts[i], AttributeEnd))
        {
            const auto handler = handlers.find(kind);
            if (handler != handlers.end() && handler->second)
            {
                handler->second(named->body, richData);
            }
            return found(kind, named->body, named->end);
        }
        if (kind != TextParserAttribute::LINK)
        {
            continue;
        }
        if (const auto color = FindColor(text, *at))
        {
            richData.COLORS = std::vector<std::string>{std::string(color->head)};
            return found(TextParserAttribute::COLOR, color->inner, color->end);
        }
        if (const auto select = FindSelect(text, *at))
        {
            richData.SELECT = true;
            return found(TextParserAttribute::SELECT, select->inner, select->end);
        }
        if (const auto autoColor = FindAutoColor(text, *at))
        {
            richData.AUTOCOLORS.emplace();
            AppendAutoColors(autoColor->head, *richData.AUTOCOLORS);
            richData.SELECT = true;
            return found(TextParserAttribute::AUTOCOLOR, autoColor->inner, autoColor->end);
        }
    }
    return TextParserAttribute::None;
}

TextParserState& TextParser::State() noexcept
{
    static TextParserState state;
    return state;
}

void TextParser::ResetState()
{
    State() = TextParserState{};
}

void TextParser::SetSpriteSizeLookup(SpriteSizeLookup lookup)
{
    State().m_SpriteSizeLookup = std::move(lookup);
}

void TextParser::SetLineSpacingSource(std::function<float()> lineSpacing)
{
    State().m_LineSpacing = std::move(lineSpacing);
}

} // namespace CorvaFramework
