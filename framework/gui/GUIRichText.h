#pragma once
// The rich-text element: a label whose text component is the rich text. It maps its members to the
// component, loads the atlases the current text shows, keeps the names of the current text's links and
// stores a clicked link's name in its user data for the scripts, which every click reaches.

#include "framework/gui/GUILabel.h"
#include "framework/richtext/RichTextComponent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaFramework
{

class RichTextSprites;

class GUIRichText : public GUILabel
{
public:
    static std::shared_ptr<GUIRichText> CreateRichText(const std::string& key, const std::string& text,
                                                       int32_t x, int32_t y, const ElementPtr& parent,
                                                       int32_t w, int32_t h, const std::string& font_name,
                                                       bool autoDepth);

    Platform::Engine::Color LinkColor() const;
    void LinkColor(Platform::Engine::Color value);
    bool ShowUnderline() const;
    void ShowUnderline(bool value);
    // Throws std::logic_error without the component (the null reference the scripts are told of).
    int32_t SpriteMaxHeight() const;
    void SpriteMaxHeight(int32_t value);
    // Texts set from now on were written by other players (chat lines, messages) and take the capped
    // player-text path. Throws std::logic_error without the component.
    bool PlayerTextOnly() const;
    void PlayerTextOnly(bool value);
    int32_t PreferredWidth() const;
    int32_t PreferredHeight() const;
    void SetUrlColor(int32_t index, int32_t r, int32_t g, int32_t b, int32_t a);
    std::vector<std::string> GetUrlInfo() const { return urlName; }
    void GetReCachePreferreSize();

    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* eventData);
    bool OnPointerDown(const Boxed& key, const Platform::Engine::BaseEventData* eventData);
    bool OnPointerUp(const Boxed& key, const Platform::Engine::BaseEventData* eventData);

    RichTextComponent* mRichText() const;

    void VoidOnUrlClick(const std::string& hefName);
    void OnUrlClickAllInfo(const std::string& hefName) { VoidOnUrlClick(hefName); }
    void AddAtlas(const std::string& atlasKey);
    void RemoveAtlas(const std::string& atlasKey, const TextElementResource& resource);
    const std::vector<std::string>& AtlasNames() const noexcept { return atlasName; }

    using GUILabel::OnResoure;
    void OnResoure(const std::string& name, const TextElementResource& resource) override;
    // A loaded instance arrives as the picture or font it carries.
    void OnResoure(const std::string& key, const EngineAsset& instance) override;

    // Where the text's sprites, atlas sizes and face animations come from: the GUI's tables unless a
    // test puts its own; null restores them. Applies to elements created afterwards.
    static void SetSpriteSource(const RichTextSprites* sprites);

protected:
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void CollectEventMethods() override;
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void FitSize() override;

private:
    std::vector<std::string> urlName;
    std::vector<std::string> atlasName;
    // The picture each atlas graphic shows, kept for its release.
    std::map<uint64_t, TextElementResource> m_AtlasImages;
};

} // namespace CorvaFramework
