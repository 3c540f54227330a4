#include "framework/gui/controls/GUISpriteFrame.h"

namespace CorvaFramework
{

GUISpriteFrame::GUISpriteFrame() : frame(FrameSprite::Create()) {}

std::shared_ptr<GUISpriteFrame> GUISpriteFrame::CreateSpriteFrame(const std::string& key,
                                                                  const std::string& TextureName, int32_t x,
                                                                  int32_t y, const ElementPtr& parent,
                                                                  bool autoDepth, int32_t w, int32_t h)
{
    auto element = UIElement::Create<GUISpriteFrame>(key, parent, x, y, w, h, autoDepth);
    element->TextureName(TextureName);
    return element;
}

std::string GUISpriteFrame::TextureName() const
{
    return GetMemberString(eUIMember::spriteName).value_or("");
}
void GUISpriteFrame::TextureName(const std::string& value)
{
    SetMember(eUIMember::spriteName, SValue(value));
}
void GUISpriteFrame::Play() {}
void GUISpriteFrame::Stop()
{
    isPlay = false;
}
void GUISpriteFrame::SetFrameId(const std::string&) {}
void GUISpriteFrame::SetFrameId(uint64_t frameid)
{
    SetFrameId(std::to_string(frameid));
}
Platform::Engine::RawImage* GUISpriteFrame::RawImg() const
{
    return nullptr;
}
void GUISpriteFrame::SetRandomSource(std::function<int32_t(int32_t)>) {}
bool GUISpriteFrame::isInitializeCheck() const
{
    return true;
}
void GUISpriteFrame::OnCreate(int32_t x, int32_t y, int32_t w, int32_t h)
{
    UIElement::OnCreate(x, y, w, h);
}
void GUISpriteFrame::OnDestroy()
{
    UIElement::OnDestroy();
}
void GUISpriteFrame::OnUpdate()
{
    UIElement::OnUpdate();
}
void GUISpriteFrame::OnResoure(const std::string& key, const EngineAsset& instance)
{
    UIElement::OnResoure(key, instance);
}
void GUISpriteFrame::OnResoure(const std::string& key, const std::shared_ptr<Platform::Engine::Texture2D>& texture)
{
    UIElement::OnResoure(key, texture);
}
bool GUISpriteFrame::OnSetMember(int32_t key, SValue& value)
{
    return UIElement::OnSetMember(key, value);
}
void GUISpriteFrame::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
}
void GUISpriteFrame::ShowTexture(const std::shared_ptr<Platform::Engine::Texture2D>&) {}
void GUISpriteFrame::ReleaseTexture() {}

} // namespace CorvaFramework
