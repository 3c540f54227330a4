/*
 * Turns text into positioned characters and lines in three steps. Units decodes the string and
 * marks tags, LayOut breaks the units into lines with the first top at 0 and y going down to
 * negative values, and Populate picks the font size, counts the visible lines and moves everything
 * into the rectangle by pivot and anchor. An index means the same unit in the unit list, in the
 * advances and in m_characters, which is why tag characters keep their entries. The two
 * preferred-size methods run Populate and read m_lines, so they replace the generator's previous
 * result.
 */
#include "platform/engine/TextGenerator.h"

#include "platform/engine/Font.h"
#include "platform/engine/detail/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Platform::Engine
{

namespace
{

// One UTF-16 unit with what the layout needs of it.
struct Unit
{
    char32_t character = 0;
    // 0: the text's size; otherwise the size a size tag gave it.
    float size = 0.0f;
    // Tag characters and the low half of a pair take no room.
    bool silent = false;
    // The first unit of a quad tag stands for the quad: this advance and this height (0: none).
    float quadWidth = 0.0f;
    float quadHeight = 0.0f;
};

// A quad's size, width and height attributes ("<quad size=24 width=1.5 height=1/>"): the size in pixels
// (the text's size when absent), the width and height as multiples of it (1 when absent). False when an
// attribute is not a plain non-negative number, or the quad would be absurdly large.
bool QuadBox(std::string_view attributes, float textSize, float& width, float& height)
{
    float size = textSize;
    float w = 1.0f;
    float h = 1.0f;
    std::size_t at = 0;
    // Attributes are split at single spaces. Items without '=' are skipped, among them the empty
    // ones between two spaces and a lone closing slash.
    while (at < attributes.size())
    {
        const std::size_t end = std::min(attributes.find(' ', at), attributes.size());
        std::string_view item = attributes.substr(at, end - at);
        at = end + 1;
        if (!item.empty() && item.back() == '/')
        {
            item.remove_suffix(1);
        }
        const std::size_t eq = item.find('=');
        if (item.empty() || eq == std::string_view::npos)
        {
            continue;
        }
        const std::string_view key = item.substr(0, eq);
        const std::string_view text = item.substr(eq + 1);
        // These limits keep std::stof from throwing: there is at least one digit, and twelve
        // digits are far within a float's range. The check runs before the key is looked at, so a
        // non-numeric value under an unknown key rejects the quad too.
        if (text.empty() || text.size() > 12 ||
            !std::all_of(text.begin(), text.end(),
                         [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) ||
            std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        {
            return false;
        }
        const float value = std::stof(std::string(text));
        if (key == "size")
        {
            size = value;
        }
        else if (key == "width")
        {
            w = value;
        }
        else if (key == "height")
        {
            h = value;
        }
    }
    constexpr float kLargest = 16384.0f;
    // Multiplied after the loop, so the order of the attributes does not matter: size=24 width=1.5
    // height=1 gives 36 by 24.
    width = size * w;
    height = size * h;
    return std::isfinite(width) && std::isfinite(height) && width <= kLargest && height <= kLargest;
}

// The tag at the start of `text` ("<b>", "</size>", "<color=#ff0000>"...): its length in bytes, or 0 when
// it is none the layout knows. An opening size tag gives its size, a closing one -1.
std::size_t MatchTag(std::string_view text, int& sizeChange, std::string_view* quadAttributes = nullptr)
{
    sizeChange = 0;
    const std::size_t close = text.find('>');
    // A '>' at index 1 would be "<>". Refusing it guarantees a body of at least one character for
    // front() below.
    if (close == std::string_view::npos || close < 2)
    {
        return 0;
    }
    std::string_view body = text.substr(1, close - 1);
    // Another '<' before the '>' means this one opens no tag: in "<b <i>" the first '<' is plain
    // text, and the caller tries again at the second.
    if (body.find('<') != std::string_view::npos)
    {
        return 0;
    }
    const bool closing = body.front() == '/';
    if (closing)
    {
        body.remove_prefix(1);
    }
    // The name ends at the first '=' or space, so "color=#ff0000" gives "color" and "quad size=24"
    // gives "quad" with the rest as value.
    const std::size_t end = body.find_first_of("= ");
    const std::string_view name = body.substr(0, end);
    const std::string_view value = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    static constexpr std::array<std::string_view, 6> names = {"b", "i", "color", "size", "material", "quad"};
    if (std::find(names.begin(), names.end(), name) == names.end())
    {
        return 0;
    }
    if (name == "quad" && !closing && quadAttributes != nullptr)
    {
        *quadAttributes = value;
    }
    if (name == "size")
    {
        if (closing)
        {
            sizeChange = -1;
        }
        else
        {
            // One to four digits keep std::stoi from throwing. With zero refused below, sizes run
            // from 1 to 9999; any other opening size tag is no tag and shows as literal text.
            if (value.empty() || value.size() > 4 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            {
                return 0;
            }
            sizeChange = std::stoi(std::string(value));
            if (sizeChange == 0)
            {
                return 0;
            }
        }
    }
    return close + 1;
}

std::vector<Unit> Units(std::string_view text, bool richText, float textSize)
{
    std::vector<Unit> units;
    // UTF-8 text never has more UTF-16 units than bytes, so this reserves enough for the whole
    // string.
    units.reserve(text.size());
    // A stack of the open size tags: the innermost one applies, and closing it brings back the one
    // around it.
    std::vector<float> sizes;
    std::size_t at = 0;
    while (at < text.size())
    {
        int sizeChange = 0;
        std::string_view quad;
        const std::size_t tag =
            richText && text[at] == '<' ? MatchTag(text.substr(at), sizeChange, &quad) : 0;
        if (tag > 0)
        {
            // A tag's characters are single bytes up to its value, which may hold any text.
            const std::size_t end = at + tag;
            const std::size_t first = units.size();
            while (at < end)
            {
                const char32_t c = detail::DecodeUtf8(text, at);
                units.push_back({c, 0.0f, true});
                // A code point from 0x10000 up is a surrogate pair in UTF-16, so it adds two units
                // here as well, which keeps indices in step with UTF-16 positions.
                if (c >= 0x10000)
                {
                    units.push_back({c, 0.0f, true});
                }
            }
            float quadWidth = 0.0f;
            float quadHeight = 0.0f;
            // A quad without its own size is measured with the innermost open size tag, or with
            // textSize when none is open.
            if (!quad.data() ||
                !QuadBox(quad, sizes.empty() ? textSize : sizes.back(), quadWidth, quadHeight))
            {
                quadWidth = quadHeight = 0.0f;
            }
            if (quadWidth > 0.0f || quadHeight > 0.0f)
            {
                units[first].quadWidth = quadWidth;
                units[first].quadHeight = quadHeight;
            }
            if (sizeChange > 0)
            {
                sizes.push_back(static_cast<float>(sizeChange));
            }
            else if (sizeChange < 0 && !sizes.empty())
            {
                sizes.pop_back();
            }
            continue;
        }
        const char32_t c = detail::DecodeUtf8(text, at);
        // Size 0 defers to the base size given to LayOut, so the same units can be laid out at
        // several sizes during best fit.
        const float size = sizes.empty() ? 0.0f : sizes.back();
        units.push_back({c, size, false});
        if (c >= 0x10000)
        {
            units.push_back({c, size, true});
        }
    }
    return units;
}

struct Layout
{
    std::vector<UILineInfo> lines;
    std::vector<float> advances;
    float height = 0.0f;
    float width = 0.0f;
};

Layout LayOut(const std::vector<Unit>& units, float size, float lineSpacing, float wrapWidth)
{
    Layout layout;
    layout.advances.resize(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const Unit& unit = units[i];
        // The quad's width is tested first because its unit is silent too and would otherwise get
        // no advance.
        layout.advances[i] = unit.quadWidth > 0 ? unit.quadWidth
                             : unit.silent      ? 0.0f
                                           : Font::Advance(unit.character, unit.size > 0 ? unit.size : size);
    }
    const auto lineHeight = [&](std::size_t from, std::size_t to)
    {
        // Starting from the base size, a line never gets lower than normal text, even when all of
        // it stands in a smaller size tag.
        float tallest = size;
        for (std::size_t i = from; i < to; ++i)
        {
            if (!units[i].silent && units[i].size > tallest)
            {
                tallest = units[i].size;
            }
            tallest = std::max(tallest, units[i].quadHeight);
        }
        return Font::LineHeight(tallest);
    };
    float top = 0.0f;
    const auto finish = [&](std::size_t from, std::size_t to, float width)
    {
        // Tops go downwards from 0, each taken from the line before, so lines must be finished in
        // order. With heights of 20 and a spacing of 1.5 the tops are 0, -30 and -60.
        if (!layout.lines.empty())
        {
            const UILineInfo& last = layout.lines.back();
            top = last.topY - last.height * lineSpacing;
        }
        layout.lines.push_back({static_cast<int>(from), lineHeight(from, to), top, width});
        layout.width = std::max(layout.width, width);
    };
    // From here on there is at least one unit and so at least one line, which the back() calls
    // below rely on.
    if (units.empty())
    {
        return layout;
    }
    std::size_t lineStart = 0;
    float lineWidth = 0.0f;
    std::size_t breakEnd = 0; // a line may end before this unit (0: no break yet)
    float widthAtBreak = 0.0f;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char32_t c = units[i].character;
        const float advance = layout.advances[i];
        // The line feed belongs to the line it ends. One inside a tag is silent and breaks
        // nothing.
        if (c == U'\n' && !units[i].silent)
        {
            finish(lineStart, i + 1, lineWidth);
            lineStart = i + 1;
            lineWidth = 0.0f;
            breakEnd = 0;
            continue;
        }
        // A line may break on either side of a wide character: the side before it is noted here,
        // the side after it once its advance is added.
        const bool wide = !units[i].silent && Font::IsWide(c);
        if (wide && i > lineStart)
        {
            breakEnd = i;
            widthAtBreak = lineWidth;
        }
        // Spaces hang at the end of a line; anything else that does not fit wraps.
        if (wrapWidth > 0 && advance > 0 && c != U' ' && lineWidth + advance > wrapWidth && i > lineStart &&
            lineWidth > 0)
        {
            // Example with a width of 50, advances of 10 and "aaa bbb": the space sets breakEnd to
            // 4 and widthAtBreak to 30. The second b would reach 60, so units 0 to 3 become a line
            // of width 30 and the next one starts at the first b. Without a break point the line
            // is cut right before unit i.
            const bool atBreak = breakEnd > lineStart;
            const std::size_t next = atBreak ? breakEnd : i;
            finish(lineStart, next, atBreak ? widthAtBreak : lineWidth);
            lineStart = next;
            lineWidth = 0.0f;
            breakEnd = 0;
            // The loop's increment leads back to the first unit of the new line, so units after
            // the break are measured again. A cut needs a line that already has width, so a unit
            // wider than wrapWidth is placed alone instead of being moved on forever.
            i = next - 1;
            continue;
        }
        lineWidth += advance;
        if (c == U' ' || wide)
        {
            breakEnd = i + 1;
            // The space that ends a line is left out of its width, so right-aligned and centred
            // lines are not shifted by it.
            widthAtBreak = c == U' ' ? lineWidth - advance : lineWidth;
        }
    }
    // Text ending in a line feed gets an empty last line: "a\n" has two lines, the second starting
    // at index 2, one past the last unit.
    if (lineStart < units.size() || units.back().character == U'\n')
    {
        finish(lineStart, units.size(), lineWidth);
    }
    const UILineInfo& last = layout.lines.back();
    // Line spacing adds nothing below the last line: tops 0 and -30 with heights of 20 make 50.
    layout.height = -last.topY + last.height;
    return layout;
}

// The width is checked as well because it can exceed the rectangle even with wrapping, by a single
// unit wider than the line.
bool Fits(const Layout& layout, Vector2 extents)
{
    return layout.width <= extents.x && layout.height <= extents.y;
}

float AnchorX(TextAnchor anchor)
{
    // The enumerators are numbered row by row, three to a row. MiddleRight is 5: 5 % 3 = 2 gives x
    // 1.0, and 5 / 3 = 1 gives y 0.5 in AnchorY.
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float AnchorY(TextAnchor anchor)
{
    // Upper rows sit at the top (1), lower ones at the bottom (0).
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings)
{
    // Clearing first means a call without a font leaves an empty result rather than the previous
    // one.
    m_characters.clear();
    m_lines.clear();
    m_visibleCharacters = 0;
    m_vertexCount = 0;
    m_fontSizeUsed = 0;
    m_extents = {};
    if (settings.font == nullptr)
    {
        return false;
    }
    // Built once for all sizes tried: best fit varies the base size, while sizes from tags and the
    // quads' boxes stay as they are.
    const std::vector<Unit> units =
        Units(text, settings.richText, static_cast<float>(std::max(settings.fontSize, 0)));
    const Vector2 extents = settings.generationExtents;
    const float wrapWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap ? extents.x : 0.0f;
    const float spacing = settings.lineSpacing;
    int size = std::max(settings.fontSize, 0);
    Layout layout;
    if (settings.resizeTextForBestFit && extents.x > 0 && extents.y > 0)
    {
        const int largest = std::max(settings.resizeTextMaxSize, 0);
        // std::clamp needs its lower bound not to exceed the upper one, hence the floor of 0 for
        // largest. A minimum of 50 with a maximum of 40 tries just 40.
        const int smallest = std::clamp(settings.resizeTextMinSize, 0, largest);
        for (size = largest; size >= smallest; --size)
        {
            layout = LayOut(units, static_cast<float>(size), spacing, wrapWidth);
            // The smallest size is accepted even when the text does not fit, so the loop ends by
            // break and layout belongs to the final size.
            if (size == smallest || Fits(layout, extents))
            {
                break;
            }
        }
    }
    else
    {
        layout = LayOut(units, static_cast<float>(size), spacing, wrapWidth);
    }
    m_fontSizeUsed = size;

    std::size_t visibleLines = layout.lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && extents.y > 0)
    {
        visibleLines = 0;
        // Counts lines from the top until one would end below the rectangle: heights of 20 at
        // spacing 1 end at 20, 40 and 60, so a height of 50 shows two.
        while (visibleLines < layout.lines.size() &&
               -layout.lines[visibleLines].topY + layout.lines[visibleLines].height <= extents.y)
        {
            ++visibleLines;
        }
    }
    m_visibleCharacters = visibleLines < layout.lines.size() ? layout.lines[visibleLines].startCharIdx
                                                             : static_cast<int>(units.size());
    // The block covers the visible lines alone, so the anchor aligns what is shown and not the
    // dropped lines.
    float blockHeight = 0.0f;
    float blockWidth = 0.0f;
    if (visibleLines > 0)
    {
        const UILineInfo& last = layout.lines[visibleLines - 1];
        blockHeight = -last.topY + last.height;
        for (std::size_t i = 0; i < visibleLines; ++i)
        {
            blockWidth = std::max(blockWidth, layout.lines[i].width);
        }
    }

    // The rectangle around the pivot; the block sits in it by the anchor.
    const float left = -settings.pivot.x * extents.x;
    const float bottom = -settings.pivot.y * extents.y;
    const float ax = AnchorX(settings.textAnchor);
    const float ay = AnchorY(settings.textAnchor);
    // With a height of 100, a pivot of 0.5 and a block of 40, bottom is -50; the top lies at 50
    // for upper, 20 for middle and -10 for lower anchors.
    const float blockTop = bottom + ay * extents.y + (1.0f - ay) * blockHeight;
    m_characters.resize(units.size());
    // Truncated lines are placed and stored too; what is visible is told by m_visibleCharacters
    // and m_extents.
    for (std::size_t l = 0; l < layout.lines.size(); ++l)
    {
        UILineInfo line = layout.lines[l];
        const std::size_t end = l + 1 < layout.lines.size()
                                    ? static_cast<std::size_t>(layout.lines[l + 1].startCharIdx)
                                    : units.size();
        // Each line is aligned by its own width. One wider than the rectangle sticks out on both
        // sides when centred, and on the left when right-aligned.
        float x = left + ax * (extents.x - line.width);
        line.topY += blockTop;
        for (std::size_t i = static_cast<std::size_t>(line.startCharIdx); i < end; ++i)
        {
            m_characters[i] = {{x, line.topY}, layout.advances[i], units[i].quadHeight};
            x += layout.advances[i];
        }
        m_lines.push_back(line);
    }
    m_vertexCount = 4 * static_cast<int>(units.size()) + 4;
    // The rectangle starts at its lower left corner, hence the block's top minus its height.
    m_extents = Rect(left + ax * (extents.x - blockWidth), blockTop - blockHeight, blockWidth, blockHeight);
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings)
{
    // Populate's result is not needed: without a font m_lines is empty and the width stays 0.
    Populate(text, settings);
    float width = 0.0f;
    for (const UILineInfo& line : m_lines)
    {
        width = std::max(width, line.width);
    }
    return width;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings)
{
    Populate(text, settings);
    if (m_lines.empty())
    {
        return 0.0f;
    }
    const float top = m_lines.front().topY;
    const UILineInfo& last = m_lines.back();
    // The difference of two tops cancels the shift by pivot and anchor: tops of 30 and 10 with a
    // last height of 20 give 40. m_lines also holds truncated lines, so they count.
    return top - last.topY + last.height;
}

} // namespace Platform::Engine
