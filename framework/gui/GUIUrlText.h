#pragma once
// The link-text element: a label whose text component is the link text, with an underline child that
// covers it. Only clicks on the link reach the scripts; the link's name is stored in the user data.

#include "framework/gui/GUILabel.h"
#include "framework/richtext/UrlTextComponent.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIUrlText : public GUILabel
{
public:
    // The member key of the underline's scene object.
    static constexpr eUIMember Enum_UnderLine = eUIMember::go_1;

    static std::shared_ptr<GUIUrlText> CreateUrlText(const std::string& key, const std::string& text,
                                                     int32_t x, int32_t y, const ElementPtr& parent,
                                                     int32_t w, int32_t h, const std::string& font_name,
                                                     bool autoSize, bool isRich, bool autoDepth);

    Platform::Engine::Color LinkColor() const;
    void LinkColor(Platform::Engine::Color value);
    std::shared_ptr<CGameObject> UnderLine() const;
    void UnderLine(const std::shared_ptr<CGameObject>& value);
    UrlTextComponent* mUrlText() const;

    // True only when the click hit the link.
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* eventData);
    void VoidOnUrlClick(const std::string& hefName) { StoreLinkName(*this, hefName); }

    using GUILabel::OnResoure;
    // A loaded instance arrives as the font it carries.
    void OnResoure(const std::string& key, const EngineAsset& instance) override
    {
        OnResoure(key, TextElementResourceOf(key, instance));
    }

protected:
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void CollectEventMethods() override;
    void OnChangedMember(int32_t key, const SValue& value) override;
};

} // namespace CorvaFramework
