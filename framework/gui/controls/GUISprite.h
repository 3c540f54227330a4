#pragma once
// The picture element: an image on the main scene object showing one sprite of the GUI atlases by name,
// with its draw type, fill, grey look and a mini-map mode that records where it was pressed. Every sprite
// element's scene object is a clone of one class-wide template made from the first one.

#include "framework/gui/UIElement.h"
#include "platform/engine/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaFramework
{

enum class SpriteType : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};

enum class SpriteFillMethod : int32_t
{
    Horizontal_Left = 0,
    Horizontal_Right = 1,
    Vertical_Bottom = 2,
    Vertical_Top = 3,
    Radial90_BottomLeft = 4,
    Radial90_TopLeft = 5,
    Radial90_TopRight = 6,
    Radial90_BottomRight = 7,
    Radial180_Bottom = 8,
    Radial180_Left = 9,
    Radial180_Top = 10,
    Radial180_Right = 11,
    Radial360_Bottom = 12,
    Radial360_Right = 13,
    Radial360_Top = 14,
    Radial360_Left = 15,
};

class GUISprite : public UIElement
{
public:
    GUISprite() = default;

    // Width and height both 0 with a sprite name take the sprite's size from the sprite table.
    static std::shared_ptr<GUISprite> CreateSprite(const std::string& key, const std::string& sprite, int32_t x,
                                                   int32_t y, const ElementPtr& parent, bool autoSize, int32_t w,
                                                   int32_t h, bool autoDepth);

    virtual std::string SpriteName() const;
    virtual void SpriteName(const std::optional<std::string>& value);
    virtual bool AutoSize() const;
    virtual void AutoSize(bool value);
    virtual float ImageFillAmount() const;
    virtual void ImageFillAmount(float value);
    virtual SpriteFillMethod ImageFillMethod() const;
    virtual void ImageFillMethod(SpriteFillMethod value);
    virtual SpriteType ImageType() const;
    virtual void ImageType(SpriteType value);

    bool MiniMapMode() const;
    void MiniMapMode(bool value);
    bool Interactable() const;
    void Interactable(bool value);
    bool ImageGray() const;
    void ImageGray(bool value);
    // The image of the main scene object; null without one.
    Platform::Engine::Image* Img() const;

    // A Simple image whose sprite has a border becomes Sliced; any other type stays.
    void SetImageDefaultBorder();
    // The image takes its sprite's native size; nothing without a sprite.
    void OnAutoSize();

    // Pointer handlers by name: true lets the event go on to the scripts.
    bool OnPointerClick(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerDown(const Boxed& key, const Platform::Engine::BaseEventData* data);
    bool OnPointerUp(const Boxed& key, const Platform::Engine::BaseEventData* data);

    bool isInitializeCheck() const override;
    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    void OnVisible(bool value) override;
    void OnResoureSprite(const std::string& name,
                         const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;
    using UIElement::OnResoure;
    void OnResoure(const std::string& key, const EngineAsset& instance) override;
    void InitializeCallBack() override;

    // The template every later sprite element clones; null before the first one (tests reset it).
    static Platform::Engine::SceneObject* InstanceGo();
    static void ResetInstanceGo();

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    void CollectEventMethods() override;

private:
    void ApplyFillMethod(const SValue& value);
    void ApplyGray(bool gray);
    void ApplyMiniMapMode(bool on);
};

} // namespace CorvaFramework
