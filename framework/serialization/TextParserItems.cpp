// Inline items, layout marks and the link scanner of TextParser.
#include "framework/serialization/TextParser.h"

#include "framework/serialization/MarkupText.h"
#include "framework/serialization/TextSegments.h"
#include "framework/text/Utf16.h"

namespace CorvaFramework
{
namespace
{
using MarkupText::Framed;

constexpr std::string_view ItemListEnd = ">#";

struct Part
{
    std::string_view key;
    std::string_view value; // trimmed of blanks
};

// The parts of an item mark's list; a part that is not one key and one value is skipped.
std::vector<Part> ListParts(std::string_view list, bool trimKey)
{
    std::vector<Part> parts;
    for (const std::string_view part : TextSegments::SplitAny(list, ","))
    {
        const auto pieces = TextSegments::SplitAny(part, ":");
        if (pieces.size() == 2)
        {
            parts.push_back(
                {trimKey ? Utf16::TrimWhiteSpace(pieces[0]) : pieces[0], Utf16::TrimWhiteSpace(pieces[1])});
        }
    }
    return parts;
}

// The value of the last part with the key; none when no part has it.
std::optional<std::string_view> Last(const std::vector<Part>& parts, std::string_view key)
{
    std::optional<std::string_view> value;
    for (const Part& part : parts)
    {
        if (part.key == key)
        {
            value = part.value;
        }
    }
    return value;
}

uint32_t UIntOrZero(const std::vector<Part>& parts, std::string_view key)
{
    const auto value = Last(parts, key);
    return value ? MarkupText::ParseUInt32(*value).value_or(0) : 0;
}

int32_t IntOrZero(const std::vector<Part>& parts, std::string_view key)
{
    const auto value = Last(parts, key);
    return value ? MarkupText::ParseInt32(*value).value_or(0) : 0;
}

std::string TextOrEmpty(const std::vector<Part>& parts, std::string_view key)
{
    return std::string(Last(parts, key).value_or(std::string_view()));
}

void SizeFromSprite(Item& item, uint32_t spriteId)
{
    const SpriteSizeLookup& lookup = TextParser::State().m_SpriteSizeLookup;
    int32_t w = item.w;
    int32_t h = item.h;
    if (lookup && lookup(std::to_string(spriteId), w, h))
    {
        item.w = w;
        item.h = h;
    }
}

// Explicit W and H when both are non-zero, else the sprite's size.
void SizeFromListOrSprite(Item& item, const std::vector<Part>& parts, uint32_t spriteId)
{
    const int32_t w = IntOrZero(parts, "W");
    const int32_t h = IntOrZero(parts, "H");
    if (w != 0 && h != 0)
    {
        item.w = w;
        item.h = h;
        item.sizeDirty = false;
    }
    else
    {
        item.sizeDirty = true;
        SizeFromSprite(item, spriteId);
    }
}

// Byte-level forms of the item marks: each gives the end of the mark it recognised at `at`.
using ItemMark = std::optional<size_t> (*)(std::string_view text, size_t at, std::shared_ptr<Item>& item);

std::optional<size_t> ImageAt(std::string_view text, size_t at, std::shared_ptr<Item>& item)
{
    const auto mark = MarkupText::FindFramed(text, at, "#IMAGE", "#");
    const auto spriteId = mark ? MarkupText::ParseUInt32(mark->body) : std::nullopt;
    if (!spriteId)
    {
        return std::nullopt;
    }
    item = TextParser::AllocItem(eItemType::Image);
    item->sizeDirty = true;
    item->imageId = *spriteId;
    SizeFromSprite(*item, *spriteId);
    return mark->end;
}

// "prefix" list ">#" marks: makes an item of `type` and lets `fill` read the list into it.
template <class Fill>
std::optional<size_t> ListItemAt(std::string_view text, size_t at, std::string_view prefix, eItemType type,
                                 std::shared_ptr<Item>& item, Fill&& fill)
{
    const auto mark = MarkupText::FindFramed(text, at, prefix, ItemListEnd);
    if (!mark)
    {
        return std::nullopt;
    }
    item = TextParser::AllocItem(type);
    fill(*item, ListParts(mark->body, false));
    return mark->end;
}

std::optional<size_t> Image2At(std::string_view text, size_t at, std::shared_ptr<Item>& item)
{
    return ListItemAt(text, at, "#IMAGE<", eItemType::Image, item,
                      [](Item& it, const std::vector<Part>& parts)
                      {
                          it.imageId = UIntOrZero(parts, "ID");
                          SizeFromListOrSprite(it, parts, it.imageId);
                      });
}

std::optional<size_t> BackgroundAt(std::string_view text, size_t at, std::shared_ptr<Item>& item)
{
    return ListItemAt(text, at, "#BG<", eItemType::Background, item,
                      [](Item& it, const std::vector<Part>& parts)
                      {
                          it.x = IntOrZero(parts, "X");
                          it.y = IntOrZero(parts, "Y");
                          it.w = IntOrZero(parts, "W");
                          it.h = IntOrZero(parts, "H");
                          it.sizeDirty = false;
                          it.imageId = UIntOrZero(parts, "ID");
                      });
}

std::optional<size_t> ButtonAt(std::string_view text, size_t at, std::shared_ptr<Item>& item)
{
    return ListItemAt(text, at, "#BUTTON<", eItemType::Button, item,
                      [](Item& it, const std::vector<Part>& parts)
                      {
                          it.imageId = UIntOrZero(parts, "IMAGE");
                          SizeFromListOrSprite(it, parts, it.imageId);
                          it.text = TextOrEmpty(parts, "TEXT");
                          it.param = TextOrEmpty(parts, "FUNC");
                      });
}

std::optional<size_t> ChildAt(std::string_view text, size_t at, std::shared_ptr<Item>& item)
{
    return ListItemAt(text, at, "#CHILD<", eItemType::Child, item,
                      [](Item& it, const std::vector<Part>& parts) { it.param = TextOrEmpty(parts, "ID"); });
}

// Runs a byte-level item mark at a UTF-16 position.
bool ItemMarkAtIndex(ItemMark mark, std::string_view text, int32_t& index, std::shared_ptr<Item>& item)
{
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    std::shared_ptr<Item> made;
    const std::optional<size_t> end = at ? mark(text, *at, made) : std::nullopt;
    if (!end)
    {
        return false;
    }
    item = std::move(made);
    MarkupText::Advance(text, index, *at, *end);
    return true;
}

// An "#ITEM<" list ">#" placeholder at the UTF-16 position, with its byte span.
struct Placeholder
{
    size_t at;
    Framed mark;
};

std::optional<Placeholder> PlaceholderAt(std::string_view text, int32_t index)
{
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    const auto mark = at ? MarkupText::FindFramed(text, *at, "#ITEM<", ItemListEnd) : std::nullopt;
    if (!mark)
    {
        return std::nullopt;
    }
    return Placeholder{*at, *mark};
}

// Adds the X and Y values of an offset list to `x` and `y`; a value that is no whole number adds 0.
void AddOffsets(std::string_view list, float& x, float& y)
{
    for (const Part& part : ListParts(list, true))
    {
        if (part.key == "X")
        {
            x += static_cast<float>(MarkupText::ParseInt32(part.value).value_or(0));
        }
        else if (part.key == "Y")
        {
            y += static_cast<float>(MarkupText::ParseInt32(part.value).value_or(0));
        }
    }
}

std::optional<float> LineHeightAt(std::string_view text, size_t at, float& lineHeight, size_t& end)
{
    const auto mark = MarkupText::FindFramed(text, at, "#HEIGHT", "#");
    if (!mark)
    {
        return std::nullopt;
    }
    const std::optional<float> value = MarkupText::ParseFloat(mark->body);
    lineHeight = value.value_or(0.0f);
    end = mark->end;
    return value;
}
} // namespace

std::shared_ptr<Item> TextParser::AllocItem(eItemType type)
{
    TextParserState& state = State();
    do
    {
        ++state.m_NextItemId; // wraps from 4294967295 to 0
    } while (state.m_Items.contains(state.m_NextItemId));
    auto item = std::make_shared<Item>();
    item->id = state.m_NextItemId;
    item->type = type;
    state.m_Items.emplace(item->id, item);
    return item;
}

std::shared_ptr<Item> TextParser::FindItem(uint32_t id)
{
    const auto& items = State().m_Items;
    const auto it = items.find(id);
    return it == items.end() ? nullptr : it->second;
}

bool TextParser::RemoveItem(uint32_t id)
{
    return State().m_Items.erase(id) > 0;
}

bool TextParser::ParseImage(std::string_view text, int32_t& index, std::shared_ptr<Item>& item)
{
    return ItemMarkAtIndex(ImageAt, text, index, item);
}

bool TextParser::ParseImage2(std::string_view text, int32_t& index, std::shared_ptr<Item>& item)
{
    return ItemMarkAtIndex(Image2At, text, index, item);
}

bool TextParser::ParseBG(std::string_view text, int32_t& index, std::shared_ptr<Item>& item)
{
    return ItemMarkAtIndex(BackgroundAt, text, index, item);
}

bool TextParser::ParseButton(std::string_view text, int32_t& index, std::shared_ptr<Item>& item)
{
    return ItemMarkAtIndex(ButtonAt, text, index, item);
}

bool TextParser::ParseChild(std::string_view text, int32_t& index, std::shared_ptr<Item>& item)
{
    return ItemMarkAtIndex(ChildAt, text, index, item);
}

bool TextParser::ParseEmotion(std::string_view, int32_t&, std::shared_ptr<Item>&)
{
    return false;
}

std::string TextParser::ParseItems(std::string_view text,
                                   std::optional<std::vector<std::shared_ptr<Item>>>& items)
{
    std::optional<std::vector<std::shared_ptr<Item>>> made;
    std::string out;
    size_t copied = 0;
    for (size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at))
    {
        std::shared_ptr<Item> item;
        std::optional<size_t> end = ImageAt(text, at, item);
        if (!end)
        {
            end = Image2At(text, at, item);
        }
        if (!end)
        {
            ++at;
            continue;
        }
        out.append(text.substr(copied, at - copied));
        out += "#ITEM<ID:" + std::to_string(item->id) +
               ",TYPE:" + std::to_string(static_cast<int32_t>(item->type)) + ",W:" + std::to_string(item->w) +
               ",H:" + std::to_string(item->h) + ">#";
        if (!made)
        {
            made.emplace();
        }
        made->push_back(std::move(item));
        copied = at = *end;
    }
    if (!made)
    {
        items = std::nullopt;
        return std::string(text);
    }
    out.append(text.substr(copied));
    items = std::move(made);
    return out;
}

std::shared_ptr<Item> TextParser::ParseItem(std::string_view text, int32_t& index)
{
    const auto placeholder = PlaceholderAt(text, index);
    if (!placeholder)
    {
        return nullptr;
    }
    for (const Part& part : ListParts(placeholder->mark.body, false))
    {
        if (part.key == "ID")
        {
            MarkupText::Advance(text, index, placeholder->at, placeholder->mark.end);
            return FindItem(MarkupText::ParseUInt32(part.value).value_or(0));
        }
    }
    return nullptr;
}

bool TextParser::ParseItem(std::string_view text, int32_t& index, float& x, float& y, float& lineHeight,
                           Platform::Engine::Color32 uc)
{
    const auto placeholder = PlaceholderAt(text, index);
    if (!placeholder)
    {
        return false;
    }
    const std::shared_ptr<Item> item = FindItem(UIntOrZero(ListParts(placeholder->mark.body, false), "ID"));
    if (!item)
    {
        return false;
    }
    if (item->type != eItemType::Background)
    {
        // Sits on the bottom of the line; a background keeps its own place and leaves the pen.
        item->x = MarkupText::RoundToInt(x);
        const int64_t penY = MarkupText::RoundToInt(y);
        if (lineHeight < static_cast<float>(item->h))
        {
            lineHeight = static_cast<float>(item->h);
        }
        const float spacing = State().m_LineSpacing ? State().m_LineSpacing() : 0.0f;
        item->y = MarkupText::RoundToInt(
            static_cast<double>(penY + MarkupText::RoundToInt(lineHeight - spacing) - int64_t{item->h}));
        x += static_cast<float>(item->w);
    }
    item->color = static_cast<Platform::Engine::Color>(uc);
    MarkupText::Advance(text, index, placeholder->at, placeholder->mark.end);
    return true;
}

bool TextParser::ParseLineHeight(std::string_view text, int32_t& index, float& lineHeight)
{
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    size_t end = 0;
    if (!at || !LineHeightAt(text, *at, lineHeight, end))
    {
        return false;
    }
    MarkupText::Advance(text, index, *at, end);
    return true;
}

bool TextParser::ParseLineHeight(std::string_view line, float& lineHeight)
{
    size_t end = 0;
    return LineHeightAt(line, 0, lineHeight, end).has_value();
}

bool TextParser::ParseOffset(std::string_view text, int32_t& index, float& x, float& y)
{
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    const auto mark = at ? MarkupText::FindFramed(text, *at, "#OFFSET<", ItemListEnd) : std::nullopt;
    if (!mark)
    {
        return false;
    }
    AddOffsets(mark->body, x, y);
    MarkupText::Advance(text, index, *at, mark->end);
    return true;
}

float TextParser::ParseOffsetY(std::string_view text)
{
    const size_t at = text.find("#OFFSET<");
    const auto mark = at == std::string_view::npos
                          ? std::nullopt
                          : MarkupText::FindFramed(text, at, "#OFFSET<", ItemListEnd);
    float x = 0;
    float y = 0;
    if (mark)
    {
        AddOffsets(mark->body, x, y);
    }
    return y;
}

bool TextParser::ParseUrl(std::string_view text, int32_t& index)
{
    const std::optional<size_t> at = MarkupText::ByteAt(text, index);
    if (!at)
    {
        return false;
    }
    std::string& url = State().m_Url;
    if (url.empty())
    {
        if (!text.substr(*at).starts_with(URL_START))
        {
            return false;
        }
        const size_t close = text.find(URL_END, *at + URL_START.size());
        const size_t blank = text.find(' ', *at + URL_START.size());
        if (close == std::string_view::npos || blank == std::string_view::npos || blank > close)
        {
            return false;
        }
        url.assign(text.substr(*at, blank + 1 - *at));
        MarkupText::Advance(text, index, *at, blank + 1);
        return true;
    }
    if (!text.substr(*at).starts_with(URL_END))
    {
        return false;
    }
    url.clear();
    MarkupText::Advance(text, index, *at, *at + URL_END.size());
    return true;
}

std::string TextParser::GetUrl(std::string_view text, int32_t index, int32_t& urlIndex)
{
    urlIndex = -1;
    // Positions are compared in UTF-16 units, so the text is scanned in them.
    const std::u16string s = Utf16::FromUtf8(text);
    if (index < 0 || static_cast<size_t>(index) >= s.size())
    {
        return {};
    }
    const auto position = static_cast<size_t>(index);
    // The last "<@" whose two units lie at or before the position.
    const size_t open = position >= 1 ? s.rfind(u"<@", position - 1) : std::u16string::npos;
    if (open == std::u16string::npos)
    {
        return {};
    }
    const size_t addressBegin = open + 2;
    const size_t close = s.find(u'>', addressBegin);
    const size_t blank = s.find(u' ', addressBegin);
    if (close == std::u16string::npos || close < position || blank == std::u16string::npos || blank > close)
    {
        return {};
    }
    int32_t ordinal = 0;
    for (size_t at = s.find(u"<@"); at < open; at = s.find(u"<@", at + 2))
    {
        ++ordinal;
    }
    urlIndex = ordinal;
    return Utf16::ToUtf8(std::u16string_view(s).substr(addressBegin, blank - addressBegin));
}

std::string TextParser::GetUrl(std::string_view text, int32_t index)
{
    int32_t urlIndex = -1;
    return GetUrl(text, index, urlIndex);
}

} // namespace CorvaFramework
