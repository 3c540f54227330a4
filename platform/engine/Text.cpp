/*
 * Setters hand each value to Change, and OnRebuild later fills m_generator for the rectangle's
 * current size. The preferred sizes are measured in m_layoutGenerator instead, so a size query
 * leaves the drawn layout as the last rebuild made it. Both paths build their input with
 * GetGenerationSettings.
 */
#include "platform/engine/Text.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"

namespace Platform::Engine
{

void Text::SetFont(std::shared_ptr<Font> font)
{
    Change(m_font, std::move(font));
}

void Text::SetText(std::string text)
{
    Change(m_text, std::move(text));
}

void Text::SetFontSize(int size)
{
    Change(m_settings.fontSize, size);
}

void Text::SetFontStyle(FontStyle style)
{
    Change(m_settings.fontStyle, style);
}

void Text::SetLineSpacing(float spacing)
{
    Change(m_settings.lineSpacing, spacing);
}

void Text::SetSupportRichText(bool rich)
{
    Change(m_settings.richText, rich);
}

void Text::SetAlignment(TextAnchor anchor)
{
    Change(m_settings.textAnchor, anchor);
}

void Text::SetAlignByGeometry(bool byGeometry)
{
    Change(m_settings.alignByGeometry, byGeometry);
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode)
{
    Change(m_settings.horizontalOverflow, mode);
}

void Text::SetVerticalOverflow(VerticalWrapMode mode)
{
    Change(m_settings.verticalOverflow, mode);
}

void Text::SetResizeTextForBestFit(bool bestFit)
{
    Change(m_settings.resizeTextForBestFit, bestFit);
}

void Text::SetResizeTextMinSize(int size)
{
    Change(m_settings.resizeTextMinSize, size);
}

void Text::SetResizeTextMaxSize(int size)
{
    Change(m_settings.resizeTextMaxSize, size);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const
{
    // The copy of m_settings supplies what the setters stored; font, extents, pivot and colour are
    // filled in per call. The font is a borrowed raw pointer, so the result must not be used after
    // m_font lets go of its font.
    TextGenerationSettings settings = m_settings;
    settings.font = m_font.get();
    settings.generationExtents = extents;
    settings.pivot = GetRectTransform().Pivot();
    settings.color = GetColor();
    return settings;
}

float Text::PreferredWidth() const
{
    // Zero extents switch off wrapping and best fit, so the measure uses the plain font size.
    return m_layoutGenerator.GetPreferredWidth(m_text, GetGenerationSettings({0, 0})) / PixelsPerUnit();
}

float Text::PreferredHeight() const
{
    const float width = GetRectTransform().GetRect().width;
    // Height 0 leaves the block untruncated and also keeps best fit out of the measure.
    return m_layoutGenerator.GetPreferredHeight(m_text, GetGenerationSettings({width, 0})) / PixelsPerUnit();
}

void Text::OnRebuild()
{
    const Rect rect = GetRectTransform().GetRect();
    m_generator.Populate(m_text, GetGenerationSettings({rect.width, rect.height}));
}

void Text::DumpState(ComponentDump& out) const
{
    Graphic::DumpState(out);
    out.Text("text", m_text);
    if (m_font)
    {
        out.Text("font", m_font->Name());
    }
    out.Value("fontSize", m_settings.fontSize);
}

} // namespace Platform::Engine
