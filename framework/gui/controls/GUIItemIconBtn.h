#pragma once
// The clickable item icon of bags, shops, rewards and tips: a frame picture that is a button, with slots
// drawn inside it (background, icon, count text, three corner marks, selection highlight). Scripts fill
// the slots through sprite-name members; a slot's child is made on first use, placed by the slot table,
// and only hidden when its name is emptied. The icon falls back to the configured "emptyIcon" when the
// sprite table does not know its name. It also serves as a cell of the recycling grid lists.

#include "framework/gui/GUILabel.h"
#include "framework/gui/controls/GUILoopScrollRectChild.h"
#include "framework/gui/controls/GUISelectable.h"
#include "framework/gui/controls/GUISprite.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CorvaFramework
{

class GUIItemIconBtn : public GUISelectable, public GUILoopScrollRectChild
{
public:
    GUIItemIconBtn() = default;

    // Width and height both 0 take the frame sprite's size from the sprite table.
    static std::shared_ptr<GUIItemIconBtn> CreateItemIconBtn(const std::string& key,
                                                             const std::string& sprite, int32_t x, int32_t y,
                                                             const ElementPtr& parent, int32_t w, int32_t h,
                                                             bool autoSize, const std::string& FontName,
                                                             bool autoDepth);

    // A slot's place in the order of the slot members (item_Bg first).
    static int32_t GetChildDepth(int32_t memberId);

    int32_t Index() const override { return m_Index; }
    void Index(int32_t value) override { m_Index = value; }
    virtual bool AutoSize() const;
    virtual void AutoSize(bool value);

    std::string FontName() const;
    void FontName(const std::string& value);
    using GUISelectable::Interactable;
    using GUISelectable::NormalSprite;
    using GUISelectable::Transition;

    // Slot sprite names (the count slot holds its text); none while unset.
    std::optional<std::string> BgName() const;
    void BgName(const std::optional<std::string>& value);
    std::optional<std::string> OutLineName() const;
    void OutLineName(const std::optional<std::string>& value);
    std::optional<std::string> IconName() const;
    void IconName(const std::optional<std::string>& value);
    std::optional<std::string> ItemCount() const;
    void ItemCount(const std::optional<std::string>& value);
    std::optional<std::string> LeftBottomName() const;
    void LeftBottomName(const std::optional<std::string>& value);
    std::optional<std::string> LeftTopName() const;
    void LeftTopName(const std::optional<std::string>& value);
    std::optional<std::string> RightTopName() const;
    void RightTopName(const std::optional<std::string>& value);
    std::optional<std::string> SelectName() const;
    void SelectName(const std::optional<std::string>& value);

    // The slot children; null while a slot has none, or when its guid names no element of that kind.
    // Writing stores the element's guid, or clears it for null.
    std::shared_ptr<GUISprite> Bg() const;
    void Bg(const std::shared_ptr<GUISprite>& value);
    std::shared_ptr<GUISprite> OutLine() const;
    void OutLine(const std::shared_ptr<GUISprite>& value);
    std::shared_ptr<GUISprite> Icon() const;
    void Icon(const std::shared_ptr<GUISprite>& value);
    std::shared_ptr<GUILabel> CornerMarkNum() const;
    void CornerMarkNum(const std::shared_ptr<GUILabel>& value);
    std::shared_ptr<GUISprite> CornerMarkLeftBottom() const;
    void CornerMarkLeftBottom(const std::shared_ptr<GUISprite>& value);
    std::shared_ptr<GUISprite> CornerMarkLeftTop() const;
    void CornerMarkLeftTop(const std::shared_ptr<GUISprite>& value);
    std::shared_ptr<GUISprite> CornerMarkRightTop() const;
    void CornerMarkRightTop(const std::shared_ptr<GUISprite>& value);
    std::shared_ptr<GUISprite> SelectSp() const;
    void SelectSp(const std::shared_ptr<GUISprite>& value);

    float IconScale() const { return m_IconScale; }
    // Resizes an existing icon to its sprite's size times the scale.
    void IconScale(float value);

    Platform::Engine::Image* Img() const;
    Platform::Engine::Button* Button() const;

    // Shows the selection slot above the other children; UnSelect hides it. Nothing without one.
    void Select();
    void UnSelect();
    // The frame image takes its sprite's own size; nothing without a sprite.
    void ImageAutoSize();

    // Pointer and selection events reach the scripts only while the button is interactable.
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerDown(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerUp(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnSelect(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnDeselect(const Boxed& key, const Platform::Engine::BaseEventData* data);

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    // The guid text field of a slot member; null for any other key.
    std::string* SlotGuid(int32_t key);
    const std::string* SlotGuid(int32_t key) const;
    std::shared_ptr<GUISprite> SlotSprite(int32_t key) const;
    void SetSlotGuid(int32_t key, const ElementPtr& element);
    // Shows, makes or hides the picture of a slot for the stored name.
    void SetSlotSprite(int32_t key, const std::string& name);
    // Anchor, pivot, depth, position and size of a slot child as the slot table gives them.
    void PlaceSlot(int32_t key, UIElement& child);
    void SetCount(const std::string& text);
    // The sprite table's size of the name (0 by 0 when unlisted) times the icon scale, truncated.
    void SizeIcon(UIElement& icon, const std::string& name) const;

    std::string m_CornerMarkNumGuid;
    std::string m_CornerMarkLeftTopGuid;
    std::string m_CornerMarkRightTopGuid;
    std::string m_CornerMarkLeftBottomGuid;
    std::string m_SelectSpGuid;
    std::string m_OutLineGuid;
    std::string m_IconGuid;
    std::string m_BgGuid;
    float m_IconScale = 0.8f;
    int32_t m_Index = 0;
};

} // namespace CorvaFramework
