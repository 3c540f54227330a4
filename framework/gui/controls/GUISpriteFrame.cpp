#include "framework/gui/controls/GUISpriteFrame.h"

#include "framework/log/CDebug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"

#include <algorithm>
#include <cmath>

namespace CorvaFramework
{

using Platform::Engine::RawImage;

namespace
{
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

// A table size that truncates to a whole number without leaving the integer range.
bool WholeSize(float value)
{
    return std::isfinite(value) && value > -2147483648.0f && value < 2147483648.0f;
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
    GUIRawImageTexture::OnUpdate();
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
    if (!WholeSize(rect.width) || !WholeSize(rect.height) || !std::isfinite(rect.x) || !std::isfinite(rect.y))
    {
        CDebug::LogError("GUISpriteFrame {0}: sprite {1} of atlas {2} has no usable rectangle", Key(), frameid,
                         TextureName());
        return;
    }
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

void GUISpriteFrame::SetRandomSource(std::function<int32_t(int32_t)> source)
{
    RandomSource() = std::move(source);
}

void GUISpriteFrame::OnCreate(int32_t x, int32_t y, int32_t w, int32_t h)
{
    GUIRawImageTexture::OnCreate(x, y, w, h);
}

void GUISpriteFrame::OnDestroy()
{
    isPlay = false;
    GUIRawImageTexture::OnDestroy();
}

} // namespace CorvaFramework
