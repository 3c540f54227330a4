#include "framework/gui/controls/GUISprite.h"

namespace CorvaFramework
{

std::shared_ptr<GUISprite> GUISprite::CreateSprite(const std::string& key, const std::string& sprite, int32_t x,
                                                   int32_t y, const ElementPtr& parent, bool autoSize, int32_t w,
                                                   int32_t h, bool autoDepth)
{
    auto element = UIElement::Create<GUISprite>(key, parent, x, y, w, h, autoDepth);
    element->AutoSize(autoSize);
    element->SpriteName(sprite);
    return element;
}

std::string GUISprite::SpriteName() const
{
    return GetMemberString(eUIMember::spriteName).value_or("");
}
void GUISprite::SpriteName(const std::string& value)
{
    SetMember(eUIMember::spriteName, SValue(value));
}
bool GUISprite::AutoSize() const
{
    return GetMember(eUIMember::autoSize).ToBoolean();
}
void GUISprite::AutoSize(bool value)
{
    SetMember(eUIMember::autoSize, SValue(value));
}
float GUISprite::ImageFillAmount() const
{
    return GetMember(eUIMember::imageFillAmount).ToSingle();
}
void GUISprite::ImageFillAmount(float value)
{
    SetMember(eUIMember::imageFillAmount, SValue(value));
}
SpriteFillMethod GUISprite::ImageFillMethod() const
{
    return static_cast<SpriteFillMethod>(GetMemberEnum(eUIMember::imageFillMethod));
}
void GUISprite::ImageFillMethod(SpriteFillMethod value)
{
    SetMemberEnum(eUIMember::imageFillMethod, static_cast<int32_t>(value));
}
SpriteType GUISprite::ImageType() const
{
    return static_cast<SpriteType>(GetMemberEnum(eUIMember::imageType));
}
void GUISprite::ImageType(SpriteType value)
{
    SetMemberEnum(eUIMember::imageType, static_cast<int32_t>(value));
}
bool GUISprite::MiniMapMode() const
{
    return GetMember(eUIMember::isMiniMapMode).ToBoolean();
}
void GUISprite::MiniMapMode(bool value)
{
    SetMember(eUIMember::isMiniMapMode, SValue(value));
}
bool GUISprite::Interactable() const
{
    return GetMember(eUIMember::interactable).ToBoolean();
}
void GUISprite::Interactable(bool value)
{
    SetMember(eUIMember::interactable, SValue(value));
}
bool GUISprite::ImageGray() const
{
    return GetMember(eUIMember::imageGray).ToBoolean();
}
void GUISprite::ImageGray(bool value)
{
    SetMember(eUIMember::imageGray, SValue(value));
}
Platform::Engine::Image* GUISprite::Img() const
{
    return nullptr;
}
void GUISprite::SetImageDefaultBorder() {}
void GUISprite::OnAutoSize() {}
bool GUISprite::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUISprite::OnPointerDown(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUISprite::OnPointerUp(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUISprite::isInitializeCheck() const
{
    return true;
}
void GUISprite::OnCreate(int32_t x, int32_t y, int32_t w, int32_t h)
{
    UIElement::OnCreate(x, y, w, h);
}
void GUISprite::OnDestroy()
{
    UIElement::OnDestroy();
}
void GUISprite::OnVisible(bool value)
{
    UIElement::OnVisible(value);
}
void GUISprite::OnResoureSprite(const std::string&, const std::shared_ptr<Platform::Engine::Sprite>&) {}
void GUISprite::OnResoure(const std::string& key, const EngineAsset& instance)
{
    UIElement::OnResoure(key, instance);
}
void GUISprite::InitializeCallBack()
{
    UIElement::InitializeCallBack();
}
Platform::Engine::SceneObject* GUISprite::InstanceGo()
{
    return nullptr;
}
void GUISprite::ResetInstanceGo() {}
bool GUISprite::OnSetMember(int32_t key, SValue& value)
{
    return UIElement::OnSetMember(key, value);
}
void GUISprite::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
}
void GUISprite::CollectEventMethods()
{
    UIElement::CollectEventMethods();
}
void GUISprite::ApplyFillMethod(const SValue&) {}
void GUISprite::ApplyGray(bool) {}
void GUISprite::ApplyMiniMapMode(bool) {}

} // namespace CorvaFramework
