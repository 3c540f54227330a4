#pragma once
// What the value slider and the unlock slider have in common: a background, a fill inside a fill area
// and a handle inside a slide area as scene objects in member slots, their sprite names and sizes in the
// property bag, the layout of the four parts, and readiness once the fill sprite has arrived or failed.
// Each element adds its own engine slider component and members.

#include "framework/gui/controls/GUISelectable.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUISliderBase : public GUISelectable
{
public:
    static constexpr int32_t Enum_Handle = 20;
    static constexpr int32_t Enum_HandleAreaRect = 21;
    static constexpr int32_t Enum_Fill = 23;
    static constexpr int32_t Enum_FillAreaRect = 24;
    static constexpr int32_t Enum_Bg = 26;

    using GUISelectable::NormalSprite;
    std::string FillImgName() const;
    void FillImgName(const std::optional<std::string>& value);
    std::string BgImgName() const;
    void BgImgName(const std::optional<std::string>& value);
    int32_t Direction() const;
    Vector2 HandleSize() const;
    void HandleSize(Vector2 value);
    Vector2 FillSize() const;
    void FillSize(Vector2 value);
    Vector2 BgSize() const;
    void BgSize(Vector2 value);
    bool IsAutoSize() const;
    UIAroundPivot HandlePivot() const;
    void HandlePivot(UIAroundPivot value);

    std::shared_ptr<CGameObject> Handle() const;
    std::shared_ptr<CGameObject> Fill() const;
    std::shared_ptr<CGameObject> Bg() const;
    Platform::Engine::Image* HandleImg() const;
    Platform::Engine::Image* FillImg() const;
    Platform::Engine::Image* BgImg() const;
    // The rectangles of "HandleSlideArea", "FillArea" and "bg"; none while the part is missing.
    Platform::Engine::RectTransform* HandleAreaRect() const;
    Platform::Engine::RectTransform* FillAreaRect() const;
    Platform::Engine::RectTransform* BgRect() const;

    // The name stored for a sprite member; "" for any other key.
    std::string GetSpriteName(int32_t key) const;
    void ClearSliderSprite();
    void ReSize();

    bool isInitializeCheck() const override;
    void OnDestroy() override;
    void OnSize(int32_t width, int32_t height) override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;

protected:
    void Direction(int32_t value);
    void IsAutoSize(bool value);
    // A sprite name that changes gives its old sprite back.
    bool OnSetMember(int32_t key, SValue& value) override;
    // The shared members reach the parts and the slider component; other keys are left to the element.
    void OnChangedMember(int32_t key, const SValue& value) override;

    Platform::Engine::SceneObject* Slot(int32_t key) const;
    // A new scene object under `parent`, kept in the member slot `slot`.
    Platform::Engine::SceneObject* AddPart(const char* name, int32_t slot, Platform::Engine::SceneObject* parent);
    // Points the component at the handle and fill and starts it with no state sprites.
    static void ConnectSlider(Platform::Engine::Slider& slider, Platform::Engine::SceneObject* fill,
                              Platform::Engine::SceneObject* handle);
    // Empties the component's state sprites and the fill and background names; the element's own
    // teardown runs before GUISelectable::OnDestroy.
    void ReleaseSliderParts();
    // Anchors the part to its parent's corners with no size of its own.
    static void Stretch(Platform::Engine::SceneObject* object);

private:
    Platform::Engine::Image* ImageOf(int32_t key) const;
    // The engine slider on the main scene object; null without one.
    Platform::Engine::Slider* SliderComponent() const;
};

} // namespace CorvaFramework
