/*
 * Turns a leading link mark into coloured output text, then works out from the laid-out mesh where
 * the link can be clicked and underlined. GetOutputText records the link as a range of vertex
 * indices, four per UTF-16 unit of the output, so OnPopulateMesh must get a layout of that same
 * text. The boxes it stores answer later clicks, while the spans go to the underline model, whose
 * flag tells its graphic to draw them.
 */
#include "framework/richtext/UrlText.h"

#include "framework/serialization/TextParser.h"
#include "framework/text/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace CorvaFramework
{

using Platform::Engine::Vector2;

void UnderLine::SetUnderLine(const std::vector<RichTextBox>& spans)
{
    underLine = spans;
    needSetVerticesDirty = true;
}

bool UnderLine::LateUpdate()
{
    const bool dirty = needSetVerticesDirty;
    needSetVerticesDirty = false;
    return dirty;
}

std::vector<RichTextVertex> UnderLine::OnPopulateMesh()
{
    std::vector<RichTextVertex> mesh;
    mesh.reserve(underLine.size() * 4);
    const float h = static_cast<float>(fontSize) * 0.1f;
    for (size_t i = 0; i < underLine.size(); ++i)
    {
        const Vector2 start = underLine[i].min;
        const Vector2 end{start.x + (underLine[i].max.x - underLine[i].min.x), start.y};
        const auto own = underColor.find(static_cast<int32_t>(i));
        // Own colours are keyed by the span's position in the list; other spans take the link
        // colour.
        tempurlColor = own != underColor.end() ? own->second : Platform::Engine::Color32(linkcolor);
        for (const Vector2 corner : {start, end, Vector2{end.x, end.y + h}, Vector2{start.x, start.y + h}})
        {
            RichTextVertex v{};
            v.position = {corner.x, corner.y};
            v.color = tempurlColor;
            v.uv0 = {};
            mesh.push_back(v);
        }
    }
    return mesh;
}

std::string UrlText::GetOutputText(std::string_view text)
{
    // Emptied before the early return, so a text without a link keeps no range from the previous
    // one.
    m_UrlInfos.clear();
    int32_t index = 0;
    std::string inner;
    RichData data;
    if (!text.starts_with("#UILINK") || TextParser::ParseAttribute(text, index, inner, data) != TextParserAttribute::UILINK)
    {
        return std::string(text);
    }
    const std::string shown = data.STR.value_or(std::string());
    std::string out = "<color='#" + ColorHexRgb(linkcolor) + "'>";
    UrlInfo info;
    info.startIndex = 4 * static_cast<int32_t>(Utf16::Length(out));
    // The opening tag's characters count as well: a tag of 17 units and a shown text of 5 give the
    // range 68 to 87, so the mesh needs a quad for each unit, tags included.
    info.endIndex = 4 * static_cast<int32_t>(Utf16::Length(out) + Utf16::Length(shown)) - 1;
    if (data.PARAM)
    {
        for (const std::string& value : *data.PARAM)
        {
            // Parameters are joined without a separator: "a" and "b" reach the click callback as
            // "ab".
            info.name += value;
        }
    }
    m_UrlInfos.push_back(std::move(info));
    out += shown;
    out += "</color>";
    const auto rest = Utf16::ByteOffset(text, static_cast<size_t>(index));
    out += text.substr(rest.value_or(text.size()));
    return out;
}

void UrlText::OnPopulateMesh(const Platform::Engine::TextGenerator& generator, float pixelsPerUnit, int32_t fontSize)
{
    m_Mesh = LaidOutQuads(generator, pixelsPerUnit);
    const auto total = static_cast<int32_t>(m_Mesh.size());
    std::vector<RichTextBox> spans;
    for (UrlInfo& link : m_UrlInfos)
    {
        link.boxes.clear();
        // Checked before the first vertex is read; a link beyond the end of the mesh gets no
        // boxes.
        if (link.startIndex >= total)
        {
            continue;
        }
        const auto at = [&](int32_t i)
        {
            const auto& p = m_Mesh[static_cast<size_t>(i)].position;
            return Vector2{p.x, p.y};
        };
        RichTextBox box = RichTextBox::At(at(link.startIndex));
        // The vertex at endIndex, the last corner of the last quad, is not visited; the other
        // three corners already span an upright quad.
        for (int32_t i = link.startIndex; i < link.endIndex && i < total; ++i)
        {
            const Vector2 p = at(i);
            // Only the first corner of a quad can open a new underline span, when it lies more
            // than a font size from the top of the current one. At size 20, a top of 0 and a
            // corner at -24 start a new line; the other corners just widen the span.
            if (i % 4 != 0)
            {
                if (!spans.empty())
                {
                    spans.back().Encapsulate(p);
                }
            }
            else if (spans.empty() || std::abs(spans.back().max.y - p.y) > static_cast<float>(fontSize))
            {
                spans.push_back(RichTextBox::At(p));
            }
            // A wrapped line starts left of the box, or (when the link starts a line) at or below
            // its bottom edge: one box over both lines would take clicks on the plain text beside the
            // link's second line.
            const bool wrapped = i % 4 == 0 && i != link.startIndex && p.y <= box.min.y;
            if (p.x < box.min.x || wrapped)
            {
                link.boxes.push_back(box.ToRect());
                box = RichTextBox::At(p);
            }
            else
            {
                box.Encapsulate(p);
            }
        }
        link.boxes.push_back(box.ToRect());
    }
    if (Underline)
    {
        // Handed over even when empty, which removes the underline of an earlier link.
        Underline->SetUnderLine(spans);
        Underline->linkcolor = linkcolor;
        Underline->fontSize = fontSize;
    }
}

bool UrlText::OnPointerClick(Vector2 local) const
{
    const UrlInfo* link = LinkAt(m_UrlInfos, local);
    if (link && onUrlClick)
    {
        onUrlClick(link->name);
    }
    // A hit counts as handled even when no callback is set.
    return link != nullptr;
}

} // namespace CorvaFramework
