#pragma once
// The on/off toggle of the windows: a background image with a check mark inside, over the engine
// toggle. Scripts hear its clicks (after the state has flipped) only while it is interactable; a state
// they set themselves sends them nothing. It is ready once both its sprites have arrived or failed.

#include "framework/gui/controls/GUISelectable.h"
#include "platform/engine/Image.h"
#include "platform/engine/Toggle.h"

#include <memory>
#include <string>

namespace CorvaFramework
{

class GUIToggle : public GUISelectable
{
public:
    static constexpr int32_t Enum_targetGraphicImg = 20;
    static constexpr int32_t Enum_GraphicImg = 21;
    static constexpr int32_t Enum_GraphicImgName = static_cast<int32_t>(eUIMember::slider_fillImgName);

    static std::shared_ptr<GUIToggle> CreateToggle(const std::string& key, const std::string& targetGraphic,
                                                   const std::string& graphic, int32_t x, int32_t y,
                                                   const ElementPtr& parent, eTransition transition,
                                                   bool isOn, int32_t w, int32_t h, bool autoDepth);

    using GUISelectable::NormalSprite;
    using GUISelectable::Interactable;
    bool isOn() const;
    void SetToggleIsOn(bool isOn);
    std::string GraphicImgName() const;

    std::shared_ptr<CGameObject> TargetGraphic() const;
    std::shared_ptr<CGameObject> Graphic() const;
    Platform::Engine::Image* TargetGraphicImg() const;
    Platform::Engine::Image* GraphicImg() const;
    Platform::Engine::Toggle* Toggle() const;

    void AutoSize();
    std::string GetSpriteName(int32_t key) const;
    void ClearToggleSprite();

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;

protected:
    void GraphicImgName(const std::string& value);
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    Platform::Engine::Image* ImageOf(int32_t key) const;
};

} // namespace CorvaFramework
