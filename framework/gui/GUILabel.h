#pragma once
// The plain text element, and the base of the rich-text and link-text elements: its members mapped to
// the engine text component on the main scene object, the font loaded by its resource key and set on
// arrival, and the auto-size wish kept until the font is there. The element is ready (initialised)
// once its text has a font. Plain labels are clones of one class-wide template object.

#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIElement.h"
#include "platform/engine/Text.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

// How a label sizes itself to its text: both sides, the width for a fixed height, or the height for a
// fixed width.
enum class GUILabelType : int32_t
{
    Free = 0,
    ConstW = 1,
    ConstH = 2,
};

class GUILabel : public UIElement
{
public:
    static std::shared_ptr<GUILabel> CreateText(const std::string& key, const std::string& text, int32_t x,
                                                int32_t y, const ElementPtr& parent, int32_t w, int32_t h,
                                                const std::string& font_name, bool isRich, bool autoDepth,
                                                bool autoSize);

    // Records the wish; it applies once the text has a font.
    void SetAutoSize(bool autoSize);
    // Best fit on the text component only; the member stays as it is.
    void SetFontSizeBestFit();
    // The text's preferred sizes, rounded up; 0 without a text component.
    int32_t PreferWidth() const;
    int32_t PreferHeight() const;
    // Whether the main object is active in the hierarchy; false without one.
    bool GOActive() const;

    GUILabelType LabelType() const;
    void LabelType(GUILabelType value);
    Platform::Engine::FontStyle Style() const;
    void Style(Platform::Engine::FontStyle value);
    int32_t FontSize() const;
    void FontSize(int32_t value);
    float LineSpacing() const;
    void LineSpacing(float value);
    bool IsAlignByGeometry() const;
    void IsAlignByGeometry(bool value);
    Platform::Engine::HorizontalWrapMode HorizontalOverflow() const;
    void HorizontalOverflow(Platform::Engine::HorizontalWrapMode value);
    Platform::Engine::VerticalWrapMode VerticalOverflow() const;
    void VerticalOverflow(Platform::Engine::VerticalWrapMode value);
    bool IsBestFit() const;
    void IsBestFit(bool value);
    int32_t BestFitMaxSize() const;
    void BestFitMaxSize(int32_t value);
    int32_t BestFitMinSize() const;
    void BestFitMinSize(int32_t value);

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnVisible(bool value) override;

    // The text component on the main scene object; null without one.
    Platform::Engine::Text* Label() const;

    std::string FontName() const;
    void FontName(const std::string& value);
    std::string TextString() const;
    void TextString(const std::optional<std::string>& value);
    bool IsRichText() const;
    void IsRichText(bool value);
    bool CacheAutoSize() const;
    void CacheAutoSize(bool value);
    bool AutoSize() const;
    void AutoSize(bool value);
    Platform::Engine::TextAnchor Alignment() const;
    void Alignment(Platform::Engine::TextAnchor value);

    bool isInitializeCheck() const override;

    using UIElement::OnResoure;
    // A requested resource arrived under its key: a font key's resource goes on the text (no font for an
    // instance of another kind), also one asked for under an earlier font name until the current one's
    // font has arrived.
    virtual void OnResoure(const std::string& name, const TextElementResource& resource);
    // A loaded instance from the element's resource book: its font, when it holds one, arrives as above.
    void OnResoure(const std::string& key, const EngineAsset& instance) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    // Sizes the element to its text by the label type (the width by unbounded extents, then the height
    // for that width; nothing without a text component or font).
    virtual void FitSize();
    // The font has arrived: it goes on the text, the auto-size wish applies and the element is ready.
    void TakeFont(const TextElementResource& resource);
    // Gives the held font back.
    void ReleaseFont();

    ITextElementServices* Services() const { return TextElementServices(); }

private:
    TextElementResource m_Font;
    bool m_HoldsFont = false;
    // The font key the held font arrived under.
    std::string m_FontKey;
};

} // namespace CorvaFramework
