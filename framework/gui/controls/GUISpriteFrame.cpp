#include "framework/gui/controls/GUISpriteFrame.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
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

// A start index in [0, count); 0 for a cycle of no or fewer frames, as the engine's Range answers.
int32_t RandomStart(int32_t count)
{
    if (count <= 0)
    {
        return 0;
    }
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
    isPlay = true;
    frame->baseName = first - first % 100;
    frame->minIndex = 0;
    // The cycle ends at FrameNum itself: FrameNum + 1 steps. A row of 0 or fewer frames shows frame 0 on
    // every step, and a negative period steps on every update as 0 does.
    frame->maxIndex = setting->FrameNum;
    frame->time = 0;
    frame->elipse = setting->Elipse;
    frame->curIndex = setting->UseRand != 0 ? RandomStart(setting->FrameNum) : 0;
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
    // Compared before the increment, so that a cycle as long as the integer range cannot overflow.
    frame->curIndex = frame->curIndex >= frame->maxIndex ? frame->minIndex : frame->curIndex + 1;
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
    // The element's size is the rectangle's truncated to whole numbers, which a size outside the integer
    // range (or no number) cannot give.
    if (!WholeSize(rect.width) || !WholeSize(rect.height))
    {
        static ReceivedValueLine s_noSize;
        s_noSize.Error("GUISpriteFrame {0}: sprite {1} of atlas {2} has no whole size", LogSafeText(Key()),
                       LogSafeText(frameid), LogSafeText(TextureName()));
        return;
    }
    Width(static_cast<int32_t>(rect.width));
    Height(static_cast<int32_t>(rect.height));
    // An atlas row without a size gives an unbounded rectangle, as float division does; it is only stored.
    if (RawImage* image = RawImg())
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
