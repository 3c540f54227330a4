#include "framework/gui/controls/GUISpriteFrame.h"

#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"

#include <algorithm>

namespace CorvaFramework
{

using Platform::Engine::RawImage;
using Platform::Engine::SceneObject;
using Platform::Engine::Texture2D;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

std::function<int32_t(int32_t)>& RandomSource()
{
    static std::function<int32_t(int32_t)> source;
    return source;
}

int32_t RandomStart(int32_t count)
{
    const auto& source = RandomSource();
    const int32_t drawn = source ? source(count) : Platform::Engine::Random::Range(0, count);
    return std::clamp(drawn, 0, count - 1);
}

std::shared_ptr<GUIAtlas> AtlasRow(const std::string& textureName)
{
    int32_t atlasKey = 0;
    if (!Platform::Runtime::TryParse(textureName, atlasKey))
    {
        return nullptr;
    }
    return GUIAtlasDataPool::Instance().Get(atlasKey);
}
} // namespace

GUISpriteFrame::GUISpriteFrame() : frame(FrameSprite::Create()) {}

std::shared_ptr<GUISpriteFrame> GUISpriteFrame::CreateSpriteFrame(const std::string& key,
                                                                  const std::string& TextureName, int32_t x,
                                                                  int32_t y, const ElementPtr& parent,
                                                                  bool autoDepth, int32_t w, int32_t h)
{
    if (w == 0 && h == 0 && !TextureName.empty())
    {
        if (const auto atlas = AtlasRow(TextureName))
        {
            w = atlas->W;
            h = atlas->H;
        }
    }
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

void GUISpriteFrame::Play()
{
    const std::string name = TextureName();
    const auto setting = SpriteAnimSettingDataPool::Instance().Get(name);
    const auto atlas = AtlasRow(name);
    if (!setting || !atlas || atlas->Sprites.empty())
    {
        return;
    }
    uint64_t first = 0;
    if (!Platform::Runtime::TryParse(atlas->Sprites.front().name.value_or(""), first))
    {
        return;
    }
    // A table row that gives no cycle (no frames, a negative period) plays nothing; frames past one
    // hundred would leave the atlas's numbering, so the cycle stops at its last number.
    if (setting->FrameNum <= 0 || setting->Elipse < 0)
    {
        CDebug::LogError("GUISpriteFrame {0}: sprite animation {1} has no cycle (FrameNum {2}, Elipse {3})", Key(),
                         name, setting->FrameNum, setting->Elipse);
        return;
    }
    if (setting->FrameNum > MaxFrameIndex)
    {
        CDebug::LogError("GUISpriteFrame {0}: sprite animation {1} FrameNum {2} is cut to {3}", Key(), name,
                         setting->FrameNum, MaxFrameIndex);
    }
    isPlay = true;
    frame->baseName = first - first % 100;
    frame->minIndex = 0;
    // The cycle ends at FrameNum itself: FrameNum + 1 steps, as the animation has always run.
    frame->maxIndex = std::min(setting->FrameNum, MaxFrameIndex);
    frame->time = 0;
    frame->elipse = setting->Elipse;
    frame->curIndex = setting->UseRand != 0 ? RandomStart(std::min(setting->FrameNum, MaxFrameIndex + 1)) : 0;
}

void GUISpriteFrame::Stop()
{
    isPlay = false;
}

void GUISpriteFrame::OnUpdate()
{
    UIElement::OnUpdate();
    if (!isPlay)
    {
        return;
    }
    frame->time += Platform::Engine::Time::DeltaTime();
    if (frame->time * 1000.0f < static_cast<float>(frame->elipse))
    {
        return;
    }
    frame->time = 0;
    if (++frame->curIndex > frame->maxIndex)
    {
        frame->curIndex = frame->minIndex;
    }
    SetFrameId(frame->baseName + static_cast<uint64_t>(frame->curIndex));
}

void GUISpriteFrame::SetFrameId(const std::string& frameid)
{
    const auto atlas = AtlasRow(TextureName());
    if (!atlas)
    {
        return;
    }
    const auto found = std::find_if(atlas->Sprites.begin(), atlas->Sprites.end(),
                                    [&frameid](const SpriteData& sprite) { return sprite.name == frameid; });
    if (found == atlas->Sprites.end())
    {
        return;
    }
    const Platform::Engine::Rect& rect = found->rect;
    Width(static_cast<int32_t>(rect.width));
    Height(static_cast<int32_t>(rect.height));
    if (RawImage* image = RawImg(); image != nullptr && atlas->W > 0 && atlas->H > 0)
    {
        const auto w = static_cast<float>(atlas->W);
        const auto h = static_cast<float>(atlas->H);
        image->SetUvRect({rect.x / w, rect.y / h, rect.width / w, rect.height / h});
    }
}
void GUISpriteFrame::SetFrameId(uint64_t frameid)
{
    SetFrameId(std::to_string(frameid));
}

RawImage* GUISpriteFrame::RawImg() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<RawImage>() : nullptr;
}

void GUISpriteFrame::SetRandomSource(std::function<int32_t(int32_t)> source)
{
    RandomSource() = std::move(source);
}

bool GUISpriteFrame::isInitializeCheck() const
{
    const RawImage* image = RawImg();
    return image != nullptr && image->Texture() != nullptr;
}

void GUISpriteFrame::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    MainGo()->Go()->AddComponent<RawImage>();
}

void GUISpriteFrame::OnDestroy()
{
    isPlay = false;
    TextureName("");
    UIElement::OnDestroy();
}

void GUISpriteFrame::ReleaseTexture()
{
    if (RawImage* image = RawImg())
    {
        image->SetTexture(nullptr);
    }
    if (m_Texture)
    {
        UnLoadTex(m_Texture);
        m_Texture.reset();
    }
}

void GUISpriteFrame::ShowTexture(const std::shared_ptr<Texture2D>& texture)
{
    if (RawImage* image = RawImg())
    {
        image->SetTexture(texture);
        if (texture && Width() == 0 && Height() == 0)
        {
            image->SetNativeSize();
        }
    }
    IsInitialize(true);
}

void GUISpriteFrame::OnResoure(const std::string&, const EngineAsset& instance)
{
    if (IsDestroy())
    {
        return;
    }
    if (!instance || instance->Kind() != Platform::Engine::AssetKind::Texture)
    {
        ShowTexture(nullptr);
        return;
    }
    ReleaseTexture();
    m_Texture = instance;
    auto texture = std::make_shared<Texture2D>(1, 1, Platform::Engine::TextureFormat::RGBA32, false);
    // An undecodable file is logged by the decoder and shows nothing.
    ShowTexture(Platform::Engine::ImageConversion::LoadImage(*texture, instance->Payload()) ? texture : nullptr);
}

void GUISpriteFrame::OnResoure(const std::string&, const std::shared_ptr<Texture2D>& texture)
{
    if (IsDestroy())
    {
        return;
    }
    ShowTexture(texture);
}

bool GUISpriteFrame::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName))
    {
        const std::string current = TextureName();
        if (!current.empty() && current != value.ToString())
        {
            ReleaseTexture();
        }
    }
    return UIElement::OnSetMember(key, value);
}

void GUISpriteFrame::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    if (key != Id(eUIMember::spriteName))
    {
        return;
    }
    const std::string name = value.ToString();
    if (name.empty())
    {
        CDebug::LogWarning("texture name is Null or Empty");
    }
    else
    {
        LoadTex(name);
    }
}

} // namespace CorvaFramework
