#pragma once
// The text element's part that the rich-text and link-text elements build on: its members mapped to the
// engine text component on the main scene object, the font loaded by its resource key and set on
// arrival, and the auto-size wish kept until the font is there. The element is ready (initialised)
// once its text has a font.

#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIElement.h"
#include "platform/engine/Text.h"

#include <string>

namespace CorvaFramework
{

class GUILabel : public UIElement
{
public:
    // The text component on the main scene object; null without one.
    Platform::Engine::Text* Label() const;

    std::string FontName() const;
    void FontName(const std::string& value);
    std::string TextString() const;
    void TextString(const std::string& value);
    bool IsRichText() const;
    void IsRichText(bool value);
    bool CacheAutoSize() const;
    void CacheAutoSize(bool value);
    bool AutoSize() const;
    void AutoSize(bool value);
    Platform::Engine::TextAnchor Alignment() const;
    void Alignment(Platform::Engine::TextAnchor value);

    // The font table's resource key of the font name, as decimal text; the name itself here, since the
    // names the scripts give are keys already.
    virtual std::string GetFontResKey(const std::string& fontName) const { return fontName; }

    bool isInitializeCheck() const override;

    using UIElement::OnResoure;
    // A requested resource arrived under its key.
    virtual void OnResoure(const std::string& name, const TextElementResource& resource);

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    // Sets the element's size to the text's.
    virtual void FitSize();
    // The font has arrived: it goes on the text, the auto-size wish applies and the element is ready.
    void TakeFont(const TextElementResource& resource);
    // Gives the held font back.
    void ReleaseFont();

    ITextElementServices* Services() const { return TextElementServices(); }
    // A clicked link's name goes into the user data under the key the framework configuration's row
    // "UrlTextParam" names; without that row nothing is stored.
    void StoreClickedLinkName(const std::string& name);

private:
    TextElementResource m_Font;
    bool m_HoldsFont = false;
};

} // namespace CorvaFramework
