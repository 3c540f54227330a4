/*
 * Turns marked-up text into engine rich text plus side records, then turns the laid-out characters
 * into meshes. SetText runs three stages in order: colours, then offsets and links, then images,
 * each on the output of the one before. Links and offsets are kept as vertex ranges, four vertices
 * to a character. BuildMesh needs a layout of the same output text, because it matches characters
 * to the records by position. DrawSpriteAnimation then swaps frames by rewriting texture
 * coordinates in the image quads of the last build.
 */
#include "framework/richtext/RichText.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/TextParser.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace CorvaFramework
{

using Platform::Engine::Color32;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace
{
struct NamedColor
{
    const char16_t* name;
    const char16_t* value;
};

constexpr std::array<NamedColor, 23> ColorTable = {{
    {u"WHITE", u"FFFFFFFF"},     {u"ORANGE", u"F69D3DFF"},     {u"YELLOW", u"FCDC04FF"},
    {u"BLUE", u"16E2ABFF"},      {u"SKYBLUE", u"00FFFFFF"},    {u"DBLUE", u"24CFFFFF"},
    {u"GREENG", u"79FF35FF"},    {u"DGREENG", u"78DD35FF"},    {u"BGREENG", u"17E2ABFF"},
    {u"RED", u"F04140FF"},       {u"MAGENTA", u"FC01A6FF"},    {u"BROWN", u"DEC77BFF"},
    {u"GOLD", u"FEE24EFF"},      {u"DARKGOLD", u"F79D3DFF"},   {u"PURPLE", u"E241D9FF"},
    {u"GRAY", u"626262FF"},      {u"PINK", u"EF70A0FF"},       {u"BLACK", u"000000FF"},
    {u"LIGHTBROWN", u"5D2004FF"}, {u"BROWN2", u"996B4FFF"},    {u"GOLD2", u"FFC731FF"},
    {u"DARKGREY", u"434343FF"},  {u"DARK", u"A1955BFF"},
}};

// Compiled once per process; the stages share them.
struct Patterns
{
    // The colour values RRGGBBAA, then the span, switch, free-colour, offset, image and link patterns.
    std::vector<std::u16string> s_Color;
    std::vector<std::unique_ptr<RichTextRegex>> s_ColorRegexs, s_Color2Regexs, s_Color3Regexs, s_OffsetRegexs,
        s_ImageRegexs, s_UrlRegexs;
    // Entry i of these lists and of the two named-colour regex lists belongs to row i of
    // ColorTable; GetColorText pairs them by index, so they must grow together.
    std::vector<std::u16string> colorSpanReplace, colorSwitchReplace, colorMarker;

    Patterns()
    {
        for (const NamedColor& c : ColorTable)
        {
            const std::u16string name(c.name);
            const std::u16string value(c.value);
            s_Color.push_back(value);
            s_ColorRegexs.push_back(std::make_unique<RichTextRegex>(u"#COLORCOLOR_" + name + u"#(.*?)#COLOREND#"));
            s_Color2Regexs.push_back(std::make_unique<RichTextRegex>(u"#COLORCOLOR_" + name + u"#()"));
            colorMarker.push_back(u"#COLORCOLOR_" + name + u"#");
            colorSpanReplace.push_back(u"<color='#" + value + u"'>$1</color>");
            colorSwitchReplace.push_back(u"<color='#" + value + u"'>$1");
        }
        // Free colours carry their value in the marker: #COLORCOLORFF0000FF#Hi puts Hi in a colour
        // tag of FF0000FF. The first pattern stops before the next marker; the second takes the
        // last one, which has none after it.
        s_Color3Regexs.push_back(std::make_unique<RichTextRegex>(u"#COLORCOLOR(.*?)#(.*?)(?=#COLORCOLOR)"));
        s_Color3Regexs.push_back(std::make_unique<RichTextRegex>(u"#COLORCOLOR(.*?)#(.*)"));
        s_OffsetRegexs.push_back(std::make_unique<RichTextRegex>(u"#OFFSET<X:(-*[0-9]+),Y:(-*[0-9]+)(.*?)OFFSETEND>#"));
        // Of these patterns only the face has two groups. getRichTextInfo tells a face by that
        // count, so another pattern with two groups would be read as one.
        for (const char16_t* p : {u"#IMAGE([a-z0-9A-Z]+)#", u"#IMAGE<ID:([a-z0-9A-Z]+)>#", u"#FACE<X:([0-9]+),Y:([0-9]+)>#"})
        {
            s_ImageRegexs.push_back(std::make_unique<RichTextRegex>(p));
        }
        for (const char16_t* p : {u"#UILINK<(.*?)>#", u"#NPCLINK<(.*?)>#", u"#ITEMLINK<(.*?)>#", u"#SHOWUI<(.*?)>#",
                                  u"#SKILLLINK<(.*?)>#", u"#RECORDLINK<(.*?)>#", u"#INVCODESTART<(.*?)>#"})
        {
            s_UrlRegexs.push_back(std::make_unique<RichTextRegex>(p));
        }
    }
};

const Patterns& Shared()
{
    static const Patterns patterns;
    return patterns;
}

// Takes the whole string or nothing: the offset pattern lets through --5 and numbers beyond 32
// bits, and both give nullopt.
std::optional<int32_t> ParseInt32(std::u16string_view digits)
{
    const std::string text = Utf16::ToUtf8(digits);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::optional<uint64_t> ParseUInt64(std::string_view text)
{
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    {
        return std::nullopt;
    }
    return value;
}

// Matches are collected pattern by pattern, but the rewriting loops walk the text once from left
// to right and need them by start. The stable sort keeps pattern order where two start at the same
// place.
void SortByStart(std::vector<RegexMatch>& matches)
{
    std::stable_sort(matches.begin(), matches.end(),
                     [](const RegexMatch& x, const RegexMatch& y) { return RichText::MatchListSort(x, y) < 0; });
}

int32_t Units(size_t n)
{
    return static_cast<int32_t>(n);
}
} // namespace

std::string ColorHexRgb(const Platform::Engine::Color& color)
{
    // With the default rounding mode 0.5 gives 127.5, then 128, written as 80. Alpha is dropped.
    const auto channel = [](float v) { return static_cast<int>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return buffer.data();
}

std::vector<RichTextVertex> LaidOutQuads(const Platform::Engine::TextGenerator& generator, float pixelsPerUnit)
{
    const auto& chars = generator.Characters();
    const auto& lines = generator.Lines();
    // The last four vertices are left out, so 44 vertices give at most 10 characters. The max
    // keeps a count below 4 from becoming a huge unsigned number.
    const size_t count = std::min(chars.size(), static_cast<size_t>(std::max(0, generator.VertexCount() - 4)) / 4);
    std::vector<RichTextVertex> quads(count * 4);
    const float scale = 1.0f / pixelsPerUnit;
    size_t line = 0;
    for (size_t c = 0; c < count; ++c)
    {
        while (line + 1 < lines.size() && static_cast<size_t>(lines[line + 1].startCharIdx) <= c)
        {
            ++line;
        }
        const float height = lines.empty() ? 0.0f : lines[line].height;
        const Vector2 p = chars[c].cursorPos;
        const float right = p.x + chars[c].charWidth;
        // A quad stands on the line's bottom with its own height; a character fills the line.
        const float bottom = p.y - height;
        // With the line top at 0, a line height of 30 and a quad height of 24, the quad reaches
        // from -30 to -6, an ordinary character from -30 to 0.
        const float top = chars[c].quadHeight > 0 ? bottom + chars[c].quadHeight : p.y;
        quads[4 * c].position = {p.x * scale, top * scale};
        quads[4 * c + 1].position = {right * scale, top * scale};
        quads[4 * c + 2].position = {right * scale, bottom * scale};
        quads[4 * c + 3].position = {p.x * scale, bottom * scale};
    }
    return quads;
}

void RichTextBox::Encapsulate(Vector2 p)
{
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

RichText::RichText()
{
    (void)Shared();
}

void RichText::SetPlayerText(std::string_view value)
{
    // The cut is made in UTF-16 units on the raw markup, before any stage runs, so a link tag cut
    // in half no longer matches and shows as written.
    if (Utf16::Length(value) > MaxPlayerTextLength)
    {
        SetText(Utf16::Substring(value, 0, MaxPlayerTextLength));
        return;
    }
    SetText(value);
}

void RichText::SetText(std::string_view value)
{
    m_Text = std::string(value);
    m_ShownPlain = false;
    if (value.empty())
    {
        m_OutputText.clear();
        CleanOffset();
        CleanLink();
        CleanEmoji();
        return;
    }
    RunStages(Utf16::FromUtf8(value));
}

// Colours come first because link ranges also count the characters of colour tags. Images come
// last because replacing them corrects the ranges the link stage has recorded.
void RichText::RunStages(std::u16string text)
{
    try
    {
        // Every stage scans the text a few dozen times; far more than that is a crafted text.
        RichTextRegex::Budget budget(64 * (text.size() + 256));
        std::u16string output = GetColorText(text);
        output = GetOutputText(output);
        output = getRichTextInfo(output);
        m_OutputText = Utf16::ToUtf8(output);
    }
    catch (const RegexLimitError&)
    {
        // The text is often a player's or the server's, and a window may show many of them.
        static ReceivedValueLine s_patternLimit;
        s_patternLimit.Warning("rich text reached a pattern limit; shown plain");
        // A stage may have stopped halfway, leaving ranges that do not fit the raw text shown
        // instead.
        CleanOffset();
        CleanLink();
        CleanEmoji();
        m_ShownPlain = true;
        m_OutputText = m_Text;
    }
}

std::u16string RichText::GetColorText(std::u16string_view text)
{
    if (text.find(u"#COLORCOLOR") == std::u16string_view::npos)
    {
        return std::u16string(text);
    }
    const Patterns& p = Shared();
    std::u16string out(text);
    // A named colour's patterns can only match where its marker is written.
    for (size_t i = 0; i < p.s_ColorRegexs.size(); ++i)
    {
        if (out.find(p.colorMarker[i]) != std::u16string::npos)
        {
            out = p.s_ColorRegexs[i]->Replace(out, p.colorSpanReplace[i]);
        }
    }
    // Spans with an end marker are already replaced; what is left opens a colour without closing
    // it. Run before the spans, this loop would take their opening markers and leave #COLOREND# in
    // the text.
    for (size_t i = 0; i < p.s_Color2Regexs.size(); ++i)
    {
        if (out.find(p.colorMarker[i]) != std::u16string::npos)
        {
            out = p.s_Color2Regexs[i]->Replace(out, p.colorSwitchReplace[i]);
        }
    }
    // Free colours go last: their patterns would read a named marker such as #COLORCOLOR_RED# as
    // the colour value _RED.
    for (const auto& pattern : p.s_Color3Regexs)
    {
        out = pattern->Replace(out, u"<color='#$1'>$2</color>");
    }
    return out;
}

std::u16string RichText::GetOutputText(std::u16string_view text)
{
    const Patterns& p = Shared();
    m_Builder.clear();
    CleanOffset();
    CleanLink();

    matchList.clear();
    p.s_OffsetRegexs[0]->Matches(text, matchList);
    SortByStart(matchList);
    size_t cursor = 0;
    for (const RegexMatch& match : matchList)
    {
        const auto x = ParseInt32(match.Group(text, 1));
        const auto y = ParseInt32(match.Group(text, 2));
        if (!x || !y)
        {
            continue; // left in the text as written
        }
        m_Builder.append(text.substr(cursor, match.index - cursor));
        const std::u16string_view run = match.Group(text, 3);
        // Ranges count vertices, four per character, with an inclusive end: a run of 2 characters
        // after 2 others gets 8 to 15. An empty run ends one below its start and covers nothing.
        m_OffsetInfos.push_back({4 * Units(m_Builder.size()), 4 * Units(m_Builder.size() + run.size()) - 1, *x, *y});
        m_Builder.append(run);
        cursor = match.index + match.length;
    }
    m_Builder.append(text.substr(cursor));
    const std::u16string offsetText = m_Builder;

    m_Builder.clear();
    matchList.clear();
    for (const auto& pattern : p.s_UrlRegexs)
    {
        pattern->Matches(offsetText, matchList);
    }
    SortByStart(matchList);
    // The link colour is written into the text here, so a later change of linkcolor shows only
    // after the stages run again.
    const std::u16string colorTag = u"<color='#" + Utf16::FromUtf8(ColorHexRgb(linkcolor)) + u"'>";
    cursor = 0;
    for (const RegexMatch& match : matchList)
    {
        if (match.index < cursor)
        {
            continue; // overlaps the link before it
        }
        m_Builder.append(std::u16string_view(offsetText).substr(cursor, match.index - cursor));
        m_Builder.append(colorTag);
        const std::string body = Utf16::ToUtf8(match.Group(offsetText, 1));
        std::string shown;
        // The first STR value is shown. A body that does not parse or has no STR still records its
        // link, but with an empty range, so MeasureLinks gives it no boxes.
        if (const auto pairs = TextParser::ToKeyValue(body))
        {
            for (const auto& pair : *pairs)
            {
                if (pair.Key == "STR")
                {
                    shown = pair.Value;
                    break;
                }
            }
        }
        const std::u16string visible = Utf16::FromUtf8(shown);
        UrlInfo info;
        info.startIndex = 4 * Units(m_Builder.size());
        info.endIndex = 4 * Units(m_Builder.size() + visible.size()) - 1;
        info.name = body;
        m_UrlInfos.push_back(std::move(info));
        m_Builder.append(visible);
        m_Builder.append(u"</color>");
        cursor = match.index + match.length;
    }
    m_Builder.append(std::u16string_view(offsetText).substr(cursor));
    return m_Builder;
}

std::u16string RichText::getRichTextInfo(std::u16string_view text)
{
    const Patterns& p = Shared();
    m_Builder.clear();
    // Records of an earlier text go back to their pools even when no image can be shown now.
    CleanEmoji();
    if (!m_Sprites)
    {
        return std::u16string(text);
    }
    matchList.clear();
    for (const auto& pattern : p.s_ImageRegexs)
    {
        pattern->Matches(text, matchList);
    }
    SortByStart(matchList);
    std::vector<std::pair<size_t, size_t>> replaced; // tag start and length in `text`
    size_t cursor = 0;
    for (size_t m = 0; m < matchList.size(); ++m)
    {
        const RegexMatch& match = matchList[m];
        if (match.index < cursor)
        {
            continue;
        }
        // A face with X 3 and Y 1205 looks up sprite 1205; X plays no part.
        const bool face = match.groups.size() == 2;
        const std::string name = Utf16::ToUtf8(match.Group(text, face ? 2 : 1));
        const SpriteData* sprite = m_Sprites->FindSprite(name);
        // A table row with an empty rectangle or an atlas of no size would divide by zero in the
        // placeholder's width and the texture coordinates: its tag stays plain text.
        if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0)
        {
            continue;
        }
        int32_t atlasW = 0, atlasH = 0;
        if (!m_Sprites->FindAtlasSize(sprite->atlasKey, atlasW, atlasH) || atlasW <= 0 || atlasH <= 0)
        {
            continue;
        }
        // The text before the tag must go in first, since AddEmoji takes the builder's length as
        // the placeholder's character index.
        m_Builder.append(text.substr(cursor, match.index - cursor));
        m_Builder.append(Utf16::FromUtf8(AddEmoji(name, *sprite)));
        replaced.emplace_back(match.index, match.length);
        cursor = match.index + match.length;
    }
    // Goes from the last tag to the first because tag positions refer to the unchanged text: a
    // range already moved left by an early tag could not be compared with a later one.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
    {
        UrlInfosIndexAdjust(4 * Units(it->first), 4 * Units(it->second) - 4);
    }
    m_Builder.append(text.substr(cursor));
    return m_Builder;
}

// Shrinks a tag to the one quad an image takes in m_TempAllVerts. A tag of 10 characters at
// character 5 gives imgIndex 20 and len 36: a link at 80 to 91 moves to 44 to 55, while a link at
// 20 to 67 that contains the tag keeps its start and ends at 31.
void RichText::UrlInfosIndexAdjust(int32_t imgIndex, int32_t len)
{
    const auto move = [&](int32_t& start, int32_t& end)
    {
        if (imgIndex < start)
        {
            start -= len;
            end -= len;
        }
        else if (imgIndex < end)
        {
            end -= len;
        }
    };
    for (OffsetInfo& info : m_OffsetInfos)
    {
        move(info.startIndex, info.endIndex);
    }
    for (UrlInfo& info : m_UrlInfos)
    {
        move(info.startIndex, info.endIndex);
    }
}

int RichText::MatchListSort(const RegexMatch& x, const RegexMatch& y)
{
    return x.index > y.index ? 1 : (x.index < y.index ? -1 : 0);
}

bool RichText::isColorInt(const std::vector<int>& values)
{
    return std::all_of(values.begin(), values.end(), [](int v) { return v >= 0 && v <= 255; });
}

// A bad index or channel leaves the link as it was. The colour reaches quads and underlines at the
// next BuildMesh; the colour tag in the text is not rewritten.
void RichText::SetUrlColor(int index, int r, int g, int b, int a)
{
    if (index < 0 || static_cast<size_t>(index) >= m_UrlInfos.size() || !isColorInt({r, g, b, a}))
    {
        return;
    }
    UrlInfo& info = m_UrlInfos[static_cast<size_t>(index)];
    info.r = static_cast<uint8_t>(r);
    info.g = static_cast<uint8_t>(g);
    info.b = static_cast<uint8_t>(b);
    info.a = static_cast<uint8_t>(a);
    info.useMyLinkColor = true;
}

// Width is measured without extents, height within the width from the settings. Dropping the
// fraction and adding 1 leaves room: 99 and 99.2 both become 100.
void RichText::ReCachePreferreSize(Platform::Engine::TextGenerator& generator,
                                   const Platform::Engine::TextGenerationSettings& settings, float pixelsPerUnit)
{
    Platform::Engine::TextGenerationSettings unbounded = settings;
    unbounded.generationExtents = {0.0f, 0.0f};
    w = static_cast<int32_t>(generator.GetPreferredWidth(m_OutputText, unbounded) / pixelsPerUnit) + 1;
    Platform::Engine::TextGenerationSettings widthOnly = settings;
    widthOnly.generationExtents = {settings.generationExtents.x, 0.0f};
    h = static_cast<int32_t>(generator.GetPreferredHeight(m_OutputText, widthOnly) / pixelsPerUnit) + 1;
}

// ---- Images and faces ----------------------------------------------------------------------------

std::shared_ptr<RichText::EmojiInfo> RichText::CreateEmojiInfo(const SpriteData& sprite)
{
    // A pooled record may hold old values, hence the full reset. The caller must set atlasW and
    // atlasH before SetUV divides by them.
    auto record = m_EmojiInfoPools.New();
    *record = EmojiInfo{};
    // Going through uint32_t prevents sign extension: a key of -1 becomes 4294967295.
    record->atlasName = static_cast<uint64_t>(static_cast<uint32_t>(sprite.atlasKey));
    record->x = sprite.rect.x;
    record->y = sprite.rect.y;
    record->w = sprite.rect.width;
    record->h = sprite.rect.height;
    return record;
}

namespace
{
// Corners start at the smallest x and y and go along x first. A 32 by 32 rectangle at (64, 0) in a
// 128 by 128 atlas spans u 0.5 to 0.75 and v 0 to 0.25.
void SetUV(RichText::EmojiInfo& e)
{
    const float W = static_cast<float>(e.atlasW);
    const float H = static_cast<float>(e.atlasH);
    e.uv0_x = e.x / W;
    e.uv0_y = e.y / H;
    e.uv1_x = (e.x + e.w) / W;
    e.uv1_y = e.y / H;
    e.uv2_x = (e.x + e.w) / W;
    e.uv2_y = (e.y + e.h) / H;
    e.uv3_x = e.x / W;
    e.uv3_y = (e.y + e.h) / H;
}
} // namespace

// Returns the placeholder that reserves the image's room in the layout and files the records for
// drawing it. Only a numeric name gets an emojiDic entry, which is what BuildMesh draws from.
std::string RichText::AddEmoji(std::string_view name, const SpriteData& sprite)
{
    const auto L = Units(m_Builder.size());
    auto record = CreateEmojiInfo(sprite);
    (void)m_Sprites->FindAtlasSize(sprite.atlasKey, record->atlasW, record->atlasH);
    SetUV(*record);
    // A 64 by 32 sprite with a limit of 24 gets size 24 and width 2: the width is a ratio to the
    // height, so the shape is kept. A limit below 1 means none.
    const float height = spriteMaxHeight < 1 ? record->h : std::ceil(std::min(record->h, static_cast<float>(spriteMaxHeight)));
    const std::string placeholder = "<quad size=" + Platform::Runtime::ToString(height) +
                                    " width=" + Platform::Runtime::ToString(record->w / record->h) +
                                    " height=1/>";
    record->len = Units(Utf16::Length(placeholder));

    const auto number = ParseUInt64(name);
    if (number)
    {
        // The number keeps the record of its first tag, while emojiDic gets one for each place in
        // the text.
        emojiInfoDic.try_emplace(*number, record);
        emojiDic[L] = record;
    }
    if (std::find(atlasName.begin(), atlasName.end(), record->atlasName) == atlasName.end())
    {
        atlasName.push_back(record->atlasName);
    }
    if (!number)
    {
        return placeholder;
    }
    // Frames count from the hundred below: face 1205 has base 1200, and with 4 frames the loop
    // looks for sprites 1201 to 1203.
    const uint64_t base = *number - *number % 100;
    const auto animation = m_Sprites->FindAnimation(sprite.atlasKey);
    // A setting without frames has no start frame to draw from: the face stays on its own sprite.
    if (!animation || emojiDicTime.contains(L) || animation->FrameNum <= 0)
    {
        return placeholder;
    }
    auto frame = m_FrameSpritePools.New();
    *frame = FrameSprite{};
    frame->maxIndex = animation->FrameNum;
    frame->elipse = animation->Elipse;
    frame->baseName = base;
    // The clamp covers a random source that returns FrameNum itself or a negative number.
    frame->curIndex = animation->UseRand != 0 && m_Random ? std::clamp(m_Random(animation->FrameNum), 0, animation->FrameNum - 1) : 0;
    for (int32_t n = 1; n < animation->FrameNum; ++n)
    {
        const uint64_t id = base + static_cast<uint64_t>(n);
        const SpriteData* next = m_Sprites->FindSprite(std::to_string(id));
        if (!next || emojiInfoDic.contains(id))
        {
            continue;
        }
        auto nextRecord = CreateEmojiInfo(*next);
        // A frame's record replaces the shown one in emojiDic, and BuildMesh then steps by its
        // len, so it has to match the placeholder in the text.
        nextRecord->len = record->len;
        nextRecord->atlasW = record->atlasW;
        nextRecord->atlasH = record->atlasH;
        SetUV(*nextRecord);
        emojiInfoDic[id] = nextRecord;
    }
    emojiDicTime[L] = frame;
    return placeholder;
}

void RichText::CleanEmoji()
{
    for (auto& [index, frame] : emojiDicTime)
    {
        m_FrameSpritePools.Delete(frame);
    }
    emojiVertsIndex.clear();
    emojiDic.clear();
    // One record per sprite number goes back; a second tag's record, only in emojiDic, is let go.
    for (auto& [id, record] : emojiInfoDic)
    {
        m_EmojiInfoPools.Delete(record);
    }
    emojiInfoDic.clear();
    emojiDicTime.clear();
}

bool RichText::DrawSpriteAnimation(float deltaTime)
{
    if (!isVisible || emojiDicTime.empty())
    {
        return false;
    }
    bool changed = false;
    for (auto& [c, frame] : emojiDicTime)
    {
        if (!emojiDic.contains(c))
        {
            continue;
        }
        frame->time += deltaTime;
        // The time is in seconds and elipse in milliseconds: 100 means a step once 0.1 s has built
        // up. The time restarts from 0, so one call moves a face by one frame at most, however
        // long deltaTime was.
        if (frame->time * 1000.0f >= static_cast<float>(frame->elipse))
        {
            frame->time = 0;
            if (++frame->curIndex >= frame->maxIndex)
            {
                frame->curIndex = frame->minIndex;
            }
            changed = true;
        }
    }
    // Runs even when nothing stepped, so a random start frame reaches emojiDic on the first call.
    for (auto& [c, frame] : emojiDicTime)
    {
        const auto it = emojiInfoDic.find(frame->baseName + static_cast<uint64_t>(frame->curIndex));
        if (it != emojiInfoDic.end())
        {
            emojiDic[c] = it->second; // a frame without a record keeps the one shown
        }
    }
    if (changed && m_Sprites)
    {
        // Re-send the image quads from the positions of the last build with the frame shown now.
        for (auto& [atlas, verts] : spriteGraphicVerts)
        {
            for (const auto& [c, record] : emojiDic)
            {
                // The start of the image's quad in its atlas's list, as BuildMesh stored it. An
                // image that has not been built yet is skipped.
                const auto vi = emojiVertsIndex.find(c);
                if (record->atlasName != atlas || vi == emojiVertsIndex.end() ||
                    static_cast<size_t>(vi->second) + 4 > verts.size())
                {
                    continue;
                }
                const std::array<Vector2, 4> uv = {Vector2{record->uv0_x, record->uv0_y}, {record->uv1_x, record->uv1_y},
                                                   {record->uv2_x, record->uv2_y}, {record->uv3_x, record->uv3_y}};
                for (size_t k = 0; k < 4; ++k)
                {
                    verts[static_cast<size_t>(vi->second) + k].uv0 = uv[k];
                }
            }
        }
    }
    return changed;
}

// ---- Mesh ----------------------------------------------------------------------------------------

void RichText::GetUrlColorByIndex(int32_t index, size_t& cursor)
{
    // The cursor follows the links as quads arrive in rising order, at most one link per quad. The
    // quad that moves it on is not coloured, but it belongs to the closing colour tag written
    // after each link's text, so no link character is missed.
    if (cursor >= m_UrlInfos.size())
    {
        return;
    }
    const UrlInfo& link = m_UrlInfos[cursor];
    if (index > link.endIndex)
    {
        ++cursor;
        return;
    }
    if (index < link.startIndex || !link.useMyLinkColor)
    {
        return;
    }
    tempurlColor = {link.r, link.g, link.b, link.a};
    for (RichTextVertex& v : m_TempVerts)
    {
        v.color = tempurlColor;
    }
}

void RichText::GetOffSet(int32_t index, int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    for (const OffsetInfo& info : m_OffsetInfos)
    {
        // Ranges are stored in rising order, so the first one that starts later ends the search
        // with the offset still 0.
        if (info.startIndex > index)
        {
            return;
        }
        if (index <= info.endIndex)
        {
            x = info.x;
            y = info.y;
            return;
        }
    }
}

// Two positions run side by side here. k counts generated vertices, whole placeholders included,
// and is matched with emojiDic; the size of m_TempAllVerts counts an image as one quad and is
// matched with links, offsets and SpriteGraphicIndex.
void RichText::BuildMesh(const Platform::Engine::TextGenerator& generator, float pixelsPerUnit, int32_t fontSize,
                         Vector2 roundingOffset)
{
    SpriteGraphicIndex.clear();
    spriteGraphicVerts.clear();
    m_TempAllVerts.clear();
    textMesh.clear();
    underLine.clear();
    emojiVertsIndex.clear();

    // Scaled to units as each quad is taken over.
    const std::vector<RichTextVertex> generated = LaidOutQuads(generator, 1.0f);
    const size_t n = generated.size();
    const float unitsPerPixel = 1.0f / pixelsPerUnit;

    // This path copies the quads without link colours, offsets or images. m_TempAllVerts stays
    // empty, so MeasureLinks finds each link past the end and leaves it without boxes.
    if (roundingOffset.x != 0.0f || roundingOffset.y != 0.0f)
    {
        for (size_t i = 0; i < n; ++i)
        {
            RichTextVertex v = generated[i];
            v.position = {v.position.x * unitsPerPixel + roundingOffset.x, v.position.y * unitsPerPixel + roundingOffset.y};
            textMesh.push_back(v);
        }
        MeasureLinks(fontSize);
        return;
    }

    size_t linkCursor = 0;
    const auto finishQuad = [&]()
    {
        GetUrlColorByIndex(Units(m_TempAllVerts.size()), linkCursor);
        int32_t dx = 0, dy = 0;
        GetOffSet(Units(m_TempAllVerts.size()), dx, dy);
        for (RichTextVertex& v : m_TempVerts)
        {
            // The layout is in pixels and gets scaled; the offsets are added afterwards, in units.
            v.position = {v.position.x * unitsPerPixel + static_cast<float>(dx),
                          v.position.y * unitsPerPixel + static_cast<float>(dy)};
        }
    };
    for (size_t k = 0; k < n;)
    {
        const auto c = Units(k / 4);
        const auto emoji = emojiDic.find(c);
        if (emoji != emojiDic.end() && k + 3 < n)
        {
            const EmojiInfo& e = *emoji->second;
            for (size_t j = 0; j < 4; ++j)
            {
                // Reversed, the corners run bottom left, bottom right, top right, top left, the
                // order in which SetUV gives the texture corners.
                m_TempVerts[j] = generated[k + 3 - j];
            }
            m_TempVerts[0].uv0 = {e.uv0_x, e.uv0_y};
            m_TempVerts[1].uv0 = {e.uv1_x, e.uv1_y};
            m_TempVerts[2].uv0 = {e.uv2_x, e.uv2_y};
            m_TempVerts[3].uv0 = {e.uv3_x, e.uv3_y};
            SpriteGraphicIndex[Units(m_TempAllVerts.size())] = e.atlasName;
            finishQuad();
            m_TempAllVerts.insert(m_TempAllVerts.end(), m_TempVerts.begin(), m_TempVerts.end());
            auto& graphic = spriteGraphicVerts[e.atlasName];
            emojiVertsIndex[c] = Units(graphic.size());
            graphic.insert(graphic.end(), m_TempVerts.begin(), m_TempVerts.end());
            // Jumps over the whole placeholder: a len of 32 skips 128 vertices. The lower bound of
            // 1 keeps the loop moving if len were 0.
            k += 4 * static_cast<size_t>(std::max(1, e.len));
            continue;
        }
        for (size_t j = 0; j < 4; ++j)
        {
            m_TempVerts[j] = k + j < n ? generated[k + j] : RichTextVertex{};
        }
        finishQuad();
        m_TempAllVerts.insert(m_TempAllVerts.end(), m_TempVerts.begin(), m_TempVerts.end());
        textMesh.insert(textMesh.end(), m_TempVerts.begin(), m_TempVerts.end());
        k += 4;
    }
    MeasureLinks(fontSize);
}

// Gives each link one box per image and one per run of text on a line; the text runs are also kept
// in underLine. BuildMesh has to fill m_TempAllVerts and SpriteGraphicIndex and empty underLine
// before this runs.
void RichText::MeasureLinks(int32_t fontSize)
{
    underColor.clear();
    const auto total = Units(m_TempAllVerts.size());
    for (UrlInfo& link : m_UrlInfos)
    {
        link.boxes.clear();
        if (link.startIndex < 0 || link.startIndex >= total)
        {
            continue;
        }
        const auto at = [&](int32_t i)
        {
            const Vector3& p = m_TempAllVerts[static_cast<size_t>(i)].position;
            return Vector2{p.x, p.y};
        };
        RichTextBox image = RichTextBox::At(at(link.startIndex));
        const size_t s = underLine.size();
        for (int32_t i = link.startIndex; i <= link.endIndex && i < total; ++i)
        {
            const Vector2 p = at(i);
            // The quad's first vertex, which is the key in SpriteGraphicIndex: vertex 22 has q 20
            // and corner 2.
            const int32_t q = i - i % 4;
            const int32_t corner = i % 4;
            if (SpriteGraphicIndex.contains(q))
            {
                if (corner == 0 && i != link.startIndex)
                {
                    image = RichTextBox::At(p);
                }
                else
                {
                    image.Encapsulate(p);
                }
                if (corner == 3)
                {
                    // Other players' texts choose how many boxes a rebuild makes.
                    static ReceivedValueLine s_addUrlBox;
                    s_addUrlBox.Test("add url box");
                    link.boxes.push_back(image.ToRect());
                }
                continue;
            }
            if (corner == 0)
            {
                // A run also breaks after an image and where the height changes by more than the
                // font size: with size 20, a box top at 0 and the next character at -24, the
                // distance of 24 opens a new box.
                const bool newLine =
                    underLine.empty() || SpriteGraphicIndex.contains(q - 4) || i == link.startIndex ||
                    std::abs(underLine.back().max.y - p.y) > static_cast<float>(fontSize);
                if (newLine)
                {
                    underLine.push_back(RichTextBox::At(p));
                    if (link.useMyLinkColor)
                    {
                        // Keyed by the box's index in underLine; a link without its own colour has
                        // no entry.
                        underColor[Units(underLine.size() - 1)] = {link.r, link.g, link.b, link.a};
                    }
                }
            }
            else if (!underLine.empty())
            {
                underLine.back().Encapsulate(p);
            }
        }
        for (size_t k = s; k < underLine.size(); ++k)
        {
            link.boxes.push_back(underLine[k].ToRect());
        }
    }
}

// The handler is also called when no link was hit, then with an empty name, and the result is true
// either way.
bool RichText::Dispatch(Vector2 local, const VoidOnUrlClick& handler) const
{
    const UrlInfo* link = LinkAt(m_UrlInfos, local);
    if (handler)
    {
        handler(link ? link->name : std::string());
    }
    return true;
}

} // namespace CorvaFramework
