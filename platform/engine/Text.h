#pragma once

#include "platform/engine/Font.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Material.h"
#include "platform/engine/TextGenerator.h"

#include <memory>
#include <string>

namespace Platform::Engine
{

// A graphic that shows text in a font with the fixed layout of TextGenerator. Changes mark it dirty; the
// layout stage lays it out again into CachedTextGenerator. Without a font nothing is laid out and the
// preferred sizes are 0. The canvas counts one pixel per unit.
class Text : public Graphic
{
public:
    const std::shared_ptr<Font>& GetFont() const noexcept { return m_font; }
    void SetFont(std::shared_ptr<Font> font);
    // Null: the default UI material.
    const std::shared_ptr<Material>& GetMaterial() const noexcept { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { Change(m_material, std::move(material)); }
    const std::string& GetText() const noexcept { return m_text; }
    // Virtual: texts with their own mark-up rewrite what they lay out.
    virtual void SetText(std::string text);
    int FontSize() const noexcept { return m_settings.fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const noexcept { return m_settings.fontStyle; }
    void SetFontStyle(FontStyle style);
    float LineSpacing() const noexcept { return m_settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const noexcept { return m_settings.richText; }
    void SetSupportRichText(bool rich);
    TextAnchor Alignment() const noexcept { return m_settings.textAnchor; }
    void SetAlignment(TextAnchor anchor);
    bool AlignByGeometry() const noexcept { return m_settings.alignByGeometry; }
    void SetAlignByGeometry(bool byGeometry);
    HorizontalWrapMode HorizontalOverflow() const noexcept { return m_settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const noexcept { return m_settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool ResizeTextForBestFit() const noexcept { return m_settings.resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool bestFit);
    int ResizeTextMinSize() const noexcept { return m_settings.resizeTextMinSize; }
    void SetResizeTextMinSize(int size);
    int ResizeTextMaxSize() const noexcept { return m_settings.resizeTextMaxSize; }
    void SetResizeTextMaxSize(int size);

    // The settings the layout uses for a rectangle of the given size.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    float PixelsPerUnit() const noexcept { return 1.0f; }
    // Unbounded width: the widest line.
    float PreferredWidth() const;
    // The block height when wrapped in the current width.
    float PreferredHeight() const;
    // The layout of the last rebuild.
    const TextGenerator& CachedTextGenerator() const noexcept { return m_generator; }
    // A generator for measuring, apart from the drawn layout.
    TextGenerator& CachedTextGeneratorForLayout() const noexcept { return m_layoutGenerator; }
    // The font's glyphs changed: lay the text out again.
    void FontTextureChanged() noexcept { SetVerticesDirty(); }

    void DumpState(ComponentDump& out) const override;

protected:
    void OnRebuild() override;

private:
    std::shared_ptr<Font> m_font;
    std::shared_ptr<Material> m_material;
    std::string m_text;
    TextGenerationSettings m_settings;
    TextGenerator m_generator;
    mutable TextGenerator m_layoutGenerator;
};

} // namespace Platform::Engine
